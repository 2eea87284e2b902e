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

namespace {

#ifdef _WIN32

// The C library's descriptor of a file that the system opened for writing,
// or -1; the handle is then closed.
int DescriptorOf(HANDLE handle, Reason& reason)
{
    ForgetLastFailure();
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        reason = LastFailure();
        CloseHandle(handle);
    }
    return descriptor;
}

// Opens `name` for writing, created when missing, not emptied; -1 on failure.
int OpenWithoutEmptying(const char* name, Reason& reason)
{
    // Every kind of sharing, since the image may be the file, open for
    // reading by this very program.
    ForgetLastFailure();
    const HANDLE handle = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = LastFailure();
        return -1;
    }
    return DescriptorOf(handle, reason);
}

// Whether the open file is the image, and whether it is a file on a disk,
// which alone has contents to empty; a device is written as it is. A device
// has no identity, and is then no disk file, which the image is.
bool Examine(int descriptor, const FileIdentity& image, bool& isTheImage, bool& emptiable, Reason&)
{
    FileIdentity opened;
    isTheImage = IdentifyDescriptor(descriptor, opened) == 0 && SameFile(opened, image);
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

#else

int OpenWithoutEmptying(const char* name, Reason& reason)
{
    for (;;) {
        ForgetLastFailure();
        const int descriptor = open(name, O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            return descriptor;
        }
        if (errno != EINTR) {
            reason = LastFailure();
            return -1;
        }
    }
}

// Whether the open file is the image, and whether it has contents to
// empty: only a regular file does, and a device or a pipe is written as it
// is, as opening it with truncation would do. One call tells both. False
// when that cannot be told.
bool Examine(int descriptor, const FileIdentity& image, bool& isTheImage, bool& emptiable, Reason& reason)
{
    struct stat status;
    ForgetLastFailure();
    if (fstat(descriptor, &status) != 0) {
        reason = LastFailure();
        return false;
    }
    const FileIdentity opened{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
    isTheImage = SameFile(opened, image);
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

#endif

}  // namespace

OutputOpening OpenOutputFile(const char* name, const FileIdentity& image, std::FILE*& stream, Reason& reason)
{
    stream = nullptr;
    const int descriptor = OpenWithoutEmptying(name, reason);
    if (descriptor < 0) {
        return OutputOpening::FAILED;
    }
    bool isTheImage = false;
    bool emptiable = false;
    if (!Examine(descriptor, image, isTheImage, emptiable, reason)) {
        CloseDescriptor(descriptor);
        return OutputOpening::FAILED;
    }
    if (isTheImage) {
        CloseDescriptor(descriptor);
        return OutputOpening::IS_THE_IMAGE;
    }
    if (emptiable && !Empty(descriptor, reason)) {
        CloseDescriptor(descriptor);
        return OutputOpening::FAILED;
    }
    ForgetLastFailure();
    stream = StreamOf(descriptor);
    if (stream == nullptr) {
        reason = LastFailure();
        CloseDescriptor(descriptor);
        return OutputOpening::FAILED;
    }
    // The extract goes out in one block write, so the stream needs no
    // buffer of its own: no copy, no allocation.
    (void)std::setvbuf(stream, nullptr, _IONBF, 0);
    return OutputOpening::OPENED;
}
