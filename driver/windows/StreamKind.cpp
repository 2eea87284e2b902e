#include "driver/StreamKind.h"

#include <io.h>
#include <windows.h>

bool MayWriteToADiskFile(int descriptor)
{
    const intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_DISK;
}
