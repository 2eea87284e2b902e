#include "d88/FileIdentity.h"

#include <cerrno>

#include <io.h>
#include <windows.h>

namespace d88 {

namespace {

// The bytes that the file holds; 0 where the system would not tell.
uint64_t SizeOf(HANDLE handle)
{
    LARGE_INTEGER size;
    return GetFileSizeEx(handle, &size) && size.QuadPart > 0 ? static_cast<uint64_t>(size.QuadPart) : 0;
}

}  // namespace

// Windows tells no file behind a device, and gives a device no identity at
// all, so every identity here is of a file on a disk.
int IdentifyDescriptor(int descriptor, FileIdentity& identity, uint64_t& contents)
{
    contents = 0;
    const intptr_t osHandle = _get_osfhandle(descriptor);
    if (osHandle == -1) {
        return EBADF;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(osHandle);
    // Only a file on a disk has an identity; a console or a pipe has none.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        return ENODEV;
    }
    // The volume serial number and the file's ID name one file on one
    // volume, whatever path or link led to it. The ID of 128 bits is asked
    // for first: it is also told for the standard handles that wine hands
    // on, for which the older call fails. Its two halves are folded into
    // one; on NTFS the upper half is zero and the lower the file index.
    FILE_ID_INFO id;
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
        uint64_t low = 0;
        uint64_t high = 0;
        for (int i = 0; i < 8; ++i) {
            low |= static_cast<uint64_t>(id.FileId.Identifier[i]) << (8 * i);
            high |= static_cast<uint64_t>(id.FileId.Identifier[8 + i]) << (8 * i);
        }
        identity = FileIdentity{id.VolumeSerialNumber, low ^ high};
        contents = SizeOf(handle);
        return 0;
    }
    // Systems before Windows 8 know only the older call.
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) {
        return EIO;
    }
    identity = FileIdentity{information.dwVolumeSerialNumber,
                            (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    contents = SizeOf(handle);
    return 0;
}

int IdentifyDescriptor(int descriptor, FileIdentity& identity)
{
    uint64_t contents = 0;
    return IdentifyDescriptor(descriptor, identity, contents);
}

int IdentifyStream(std::FILE* stream, FileIdentity& identity)
{
    return IdentifyDescriptor(_fileno(stream), identity);
}

}  // namespace d88
