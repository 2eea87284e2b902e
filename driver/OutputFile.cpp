#include "driver/OutputFile.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using d88::FileIdentity;
using d88::IdentifyDescriptor;
using d88::SameFile;

namespace {

// How a name is opened: only if it exists, only if it does not (the file
// is then new and empty, and so none of the protected files), or either.
enum class Opening { EXISTING, NEW, EITHER };

// Why an opening failed, as far as the order of the attempts cares.
enum class Refusal { MISSING, EXISTS, OTHER };

// Which protected file the opened one is, or OPENED for none.
OutputOpening ProtectedFileOf(const FileIdentity& opened, const ProtectedFiles& files)
{
    if (SameFile(opened, files.image)) {
        return OutputOpening::IS_THE_IMAGE;
    }
    if (files.standardOutputIsAFile && SameFile(opened, files.standardOutput)) {
        return OutputOpening::IS_STANDARD_OUTPUT;
    }
    if (files.standardErrorIsAFile && SameFile(opened, files.standardError)) {
        return OutputOpening::IS_STANDARD_ERROR;
    }
    return OutputOpening::OPENED;
}

#ifdef _WIN32

// Marks the new file behind `handle` for deletion when it is closed: the
// file itself, whatever its name has become.
void DeleteWhenClosed(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition;
    disposition.DeleteFile = TRUE;
    (void)SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

// Opens `name` for writing, not emptied; the C library's descriptor, or -1
// with the reason and what kind of refusal it was.
int OpenForWriting(const char* name, Opening opening, Refusal& refusal, Reason& reason)
{
    const DWORD disposition = opening == Opening::EXISTING ? OPEN_EXISTING
                              : opening == Opening::NEW    ? CREATE_NEW
                                                           : OPEN_ALWAYS;
    // A new file may have to be removed again, by its handle.
    const DWORD access = GENERIC_WRITE | (opening == Opening::NEW ? DELETE : 0);
    // Every kind of sharing, since the file may be the image, open for
    // reading by this very program.
    ForgetLastFailure();
    const HANDLE handle = CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        reason = LastFailure();
        refusal = error == ERROR_FILE_NOT_FOUND                               ? Refusal::MISSING
                  : error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Refusal::EXISTS
                                                                                : Refusal::OTHER;
        return -1;
    }
    ForgetLastFailure();
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        reason = LastFailure();
        refusal = Refusal::OTHER;
        if (opening == Opening::NEW) {
            DeleteWhenClosed(handle);
        }
        CloseHandle(handle);
    }
    return descriptor;
}

// Whether the open file is one of the protected files, and whether it is
// a file on a disk, which alone has contents to empty; a device is written
// as it is. A device has no identity and is none of the protected files.
bool Examine(int descriptor, const ProtectedFiles& files, OutputOpening& kind, bool& emptiable, Reason&)
{
    FileIdentity opened;
    kind = IdentifyDescriptor(descriptor, opened) == 0 ? ProtectedFileOf(opened, files) : OutputOpening::OPENED;
    emptiable = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) == FILE_TYPE_DISK;
    return true;
}

// The file has just been opened, so it stands at its start.
bool Empty(int descriptor, Reason& reason)
{
    ForgetLastFailure();
    if (!SetEndOfFile(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)))) {
        reason = LastFailure();
        return false;
    }
    return true;
}

std::FILE* StreamOf(int descriptor) { return _fdopen(descriptor, "wb"); }

void CloseDescriptor(int descriptor) { (void)_close(descriptor); }

// Closes the descriptor of a file that was created here and removes the
// file: by its handle, so that it is the very file that was created.
void CloseAndRemove(int descriptor, const char*)
{
    DeleteWhenClosed(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
    (void)_close(descriptor);
}

#else

int OpenForWriting(const char* name, Opening opening, Refusal& refusal, Reason& reason)
{
    const int creation = opening == Opening::EXISTING ? 0 : opening == Opening::NEW ? O_CREAT | O_EXCL : O_CREAT;
    for (;;) {
        ForgetLastFailure();
        const int descriptor = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC | creation, 0666);
        if (descriptor >= 0) {
            return descriptor;
        }
        if (errno != EINTR) {
            refusal = errno == ENOENT ? Refusal::MISSING : errno == EEXIST ? Refusal::EXISTS : Refusal::OTHER;
            reason = LastFailure();
            return -1;
        }
    }
}

// Whether the open file is one of the protected files, and whether it has
// contents to empty: only a regular file does, and a device or a pipe is
// written as it is, as opening it with truncation would do. One call
// tells both. False when that cannot be told.
bool Examine(int descriptor, const ProtectedFiles& files, OutputOpening& kind, bool& emptiable, Reason& reason)
{
    struct stat status;
    ForgetLastFailure();
    if (fstat(descriptor, &status) != 0) {
        reason = LastFailure();
        return false;
    }
    kind = ProtectedFileOf(FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)},
                           files);
    emptiable = S_ISREG(status.st_mode) && status.st_size > 0;
    return true;
}

bool Empty(int descriptor, Reason& reason)
{
    for (;;) {
        ForgetLastFailure();
        if (ftruncate(descriptor, 0) == 0) {
            return true;
        }
        if (errno != EINTR) {
            reason = LastFailure();
            return false;
        }
    }
}

std::FILE* StreamOf(int descriptor) { return fdopen(descriptor, "wb"); }

void CloseDescriptor(int descriptor) { (void)close(descriptor); }

// Closes the descriptor of a file that was created here a moment ago, with
// nothing written to it, and removes its name again. This system has no
// removal by descriptor; the name is the one that was just created.
void CloseAndRemove(int descriptor, const char* name)
{
    (void)close(descriptor);
    (void)unlink(name);
}

#endif

// Opens `name` for writing without emptying it. `created` tells whether
// the file was created by this call, and so is new and empty.
int OpenWithoutEmptying(const char* name, bool& created, Reason& reason)
{
    Refusal refusal = Refusal::OTHER;
    // An existing file is opened as it is; a missing one is created, and
    // should another have appeared in between, that one is opened.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int descriptor = OpenForWriting(name, Opening::EXISTING, refusal, reason);
        if (descriptor >= 0 || refusal != Refusal::MISSING) {
            created = false;
            return descriptor;
        }
        descriptor = OpenForWriting(name, Opening::NEW, refusal, reason);
        if (descriptor >= 0 || refusal != Refusal::EXISTS) {
            created = descriptor >= 0;
            return descriptor;
        }
    }
    // The name is there but leads to no file, as a symbolic link to a
    // missing one does: opened with creation, it makes the file it leads
    // to, as a shell's `>` would.
    created = false;
    return OpenForWriting(name, Opening::EITHER, refusal, reason);
}

// Makes the stream of an output file, after an interruption too.
std::FILE* MakeStream(int descriptor, Reason& reason)
{
    for (;;) {
        ForgetLastFailure();
        std::FILE* const stream = StreamOf(descriptor);
        if (stream != nullptr || errno != EINTR) {
            if (stream == nullptr) {
                reason = LastFailure();
            }
            return stream;
        }
    }
}

}  // namespace

OutputOpening OpenOutputFile(const char* name, const ProtectedFiles& protectedFiles, std::FILE*& stream,
                             Reason& reason)
{
    stream = nullptr;
    bool created = false;
    const int descriptor = OpenWithoutEmptying(name, created, reason);
    if (descriptor < 0) {
        return OutputOpening::FAILED;
    }
    // A file that did not exist a moment ago is none of the protected
    // files, and is empty.
    OutputOpening kind = OutputOpening::OPENED;
    bool emptiable = false;
    if (!created && !Examine(descriptor, protectedFiles, kind, emptiable, reason)) {
        CloseDescriptor(descriptor);
        return OutputOpening::FAILED;
    }
    if (kind != OutputOpening::OPENED) {
        CloseDescriptor(descriptor);  // untouched
        return kind;
    }
    stream = MakeStream(descriptor, reason);
    if (stream == nullptr) {
        if (created) {
            CloseAndRemove(descriptor, name);
        } else {
            CloseDescriptor(descriptor);
        }
        return OutputOpening::FAILED;
    }
    // The extract goes out in one block write, so the stream needs no
    // buffer of its own: no copy, no allocation.
    (void)std::setvbuf(stream, nullptr, _IONBF, 0);
    // Last, so that a file is emptied only when it is about to be written.
    if (emptiable && !Empty(descriptor, reason)) {
        (void)std::fclose(stream);  // with its descriptor; nothing was written
        stream = nullptr;
        return OutputOpening::FAILED;
    }
    return OutputOpening::OPENED;
}
