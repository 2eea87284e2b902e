#include "d88/FileIdentity.h"

#include <cerrno>

#include <sys/stat.h>

namespace d88 {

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

}  // namespace d88
