#include "driver/StreamKind.h"

#include <io.h>
#include <windows.h>

bool MayWriteToADiskFile(int descriptor)
{
    const intptr_t handle = _get_osfhandle(descriptor);
    if (handle == -1) {
        return false;  // closed
    }
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(reinterpret_cast<HANDLE>(handle));
    // A handle whose kind the system would not tell may be anything.
    return type == FILE_TYPE_DISK || (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR);
}
