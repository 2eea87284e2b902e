#include "d88/FileIdentity.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#ifdef _WIN32

int IdentifyDescriptor(int descriptor, FileIdentity& identity)
{
    const intptr_t handle = _get_osfhandle(descriptor);
    if (handle == -1) {
        return EBADF;
    }
    // The volume serial number and the file index name one file on one
    // volume, whatever path or link led to it. Consoles and pipes have none.
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &information)) {
        return EBADF;
    }
    identity.volume = information.dwVolumeSerialNumber;
    identity.file = (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return 0;
}

int IdentifyStream(std::FILE* stream, FileIdentity& identity)
{
    return IdentifyDescriptor(_fileno(stream), identity);
}

#else

int IdentifyDescriptor(int descriptor, FileIdentity& identity)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        return errno != 0 ? errno : EIO;
    }
    identity = FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
    return 0;
}

int IdentifyStream(std::FILE* stream, FileIdentity& identity)
{
    return IdentifyDescriptor(fileno(stream), identity);
}

#endif
