#include "driver/FileIdentity.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#ifdef _WIN32

namespace {

// The volume serial number and the file index name one file on one volume,
// whatever path or link led to it.
int IdentifyHandle(HANDLE handle, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) {
        return EIO;
    }
    identity.volume = information.dwVolumeSerialNumber;
    identity.file = (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return 0;
}

}  // namespace

int IdentifyStream(std::FILE* stream, FileIdentity& identity)
{
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    if (handle == -1) {
        return EBADF;
    }
    return IdentifyHandle(reinterpret_cast<HANDLE>(handle), identity);
}

int IdentifyPath(const char* path, FileIdentity& identity)
{
    // No access is asked for, only the file's information, and every kind of
    // sharing is allowed, so that a file open elsewhere can be looked at too.
    // Directories can only be opened with backup semantics.
    const HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        default:
            return EIO;
        }
    }
    const int result = IdentifyHandle(handle, identity);
    CloseHandle(handle);
    return result;
}

#else

namespace {

FileIdentity FromStat(const struct stat& status)
{
    return FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

}  // namespace

int IdentifyStream(std::FILE* stream, FileIdentity& identity)
{
    struct stat status;
    if (fstat(fileno(stream), &status) != 0) {
        return errno != 0 ? errno : EIO;
    }
    identity = FromStat(status);
    return 0;
}

int IdentifyPath(const char* path, FileIdentity& identity)
{
    struct stat status;
    if (stat(path, &status) != 0) {
        return errno != 0 ? errno : EIO;
    }
    identity = FromStat(status);
    return 0;
}

#endif
