#include "driver/OutputCalls.h"

#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

}  // namespace

int OpenOutputDescriptor(const char* name, OutputCreation creation, OutputRefusal& refusal, Reason& reason)
{
    const DWORD disposition = creation == OutputCreation::EXISTING ? OPEN_EXISTING
                              : creation == OutputCreation::NEW    ? CREATE_NEW
                                                                   : OPEN_ALWAYS;
    // A new file whose descriptor cannot be made is removed again, by its
    // handle: the very file that was created, whatever its name is now.
    const DWORD access = GENERIC_WRITE | (creation == OutputCreation::NEW ? DELETE : 0);
    // Every kind of sharing, since the file may be the image, open for
    // reading by this very program.
    ForgetLastFailure();
    const HANDLE handle = CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        reason = LastFailure();
        refusal = error == ERROR_FILE_NOT_FOUND                                 ? OutputRefusal::MISSING
                  : error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? OutputRefusal::EXISTS
                                                                                : OutputRefusal::OTHER;
        return -1;
    }
    ForgetLastFailure();
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        reason = LastFailure();
        refusal = OutputRefusal::OTHER;
        if (creation == OutputCreation::NEW) {
            FILE_DISPOSITION_INFO deletion;
            deletion.DeleteFile = TRUE;
            (void)SetFileInformationByHandle(handle, FileDispositionInfo, &deletion, sizeof deletion);
        }
        CloseHandle(handle);
    }
    return descriptor;
}

OutputIdentity ExamineOutputDescriptor(int descriptor, d88::FileIdentity& identity, bool& emptiable, Reason& reason)
{
    // A device has no identity and no contents; only a file on a disk has
    // either.
    emptiable = GetFileType(HandleOf(descriptor)) == FILE_TYPE_DISK;
    const int error = d88::IdentifyDescriptor(descriptor, identity);
    if (error == 0) {
        return OutputIdentity::KNOWN;
    }
    if (error == ENODEV) {
        return OutputIdentity::NO_DISK_FILE;
    }
    reason = ReasonOf(error);
    return OutputIdentity::UNKNOWN;
}

bool EmptyOutputDescriptor(int descriptor, Reason& reason)
{
    ForgetLastFailure();
    if (!SetEndOfFile(HandleOf(descriptor))) {
        reason = LastFailure();
        return false;
    }
    return true;
}

// Through the system's own write: the C library's reports a write that took
// part of the bytes (the last room on a disk) as one that took none, and
// without the system's reason, while the system's call counts them truly
// and the next one says why it takes no more.
bool WriteOutputDescriptor(int descriptor, const uint8_t* bytes, size_t size, Reason& reason)
{
    const HANDLE handle = HandleOf(descriptor);
    while (size > 0) {
        // One call writes at most what a DWORD counts; extracts are far smaller.
        const DWORD chunk = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
        DWORD written = 0;
        ForgetLastFailure();
        const BOOL done = WriteFile(handle, bytes, chunk, &written, nullptr);
        bytes += written;
        size -= written;
        if (size > 0 && (!done || written == 0)) {
            reason = LastFailure();
            return false;
        }
    }
    return true;
}

bool CloseOutputDescriptor(int descriptor, Reason& reason)
{
    ForgetLastFailure();
    if (_close(descriptor) != 0) {
        reason = LastFailure();
        return false;
    }
    return true;
}
