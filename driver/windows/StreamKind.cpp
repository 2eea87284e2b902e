#include "driver/StreamKind.h"

#include <cerrno>

#include <io.h>
#include <windows.h>

StreamTarget IdentifyStandardStream(int descriptor)
{
    StreamTarget target{false, 0, d88::FileIdentity{0, 0}, false};
    const intptr_t handle = _get_osfhandle(descriptor);
    if (handle == -1) {
        return target;  // closed
    }
    target.writes = true;
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(reinterpret_cast<HANDLE>(handle));
    // A console, a pipe or another device has no identity here, and no
    // file on a disk can be it. A handle whose kind the system would not
    // tell may be anything.
    if (type == FILE_TYPE_DISK) {
        target.mayBeADiskFile = true;
        target.identityError = d88::IdentifyDescriptor(descriptor, target.identity);
    } else if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        target.mayBeADiskFile = true;
        target.identityError = EIO;
    } else {
        target.identityError = ENODEV;
    }
    return target;
}
