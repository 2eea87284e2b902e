#include "driver/StreamKind.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

bool MayWriteToADiskFile(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 && errno == EBADF) {
        return false;  // closed
    }
    if (flags != -1 && (flags & O_ACCMODE) == O_RDONLY) {
        return false;
    }
    // Where the system would not say how the stream is open, it is taken to
    // write; what it leads to decides.
    struct stat status;
    return fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode) || S_ISBLK(status.st_mode);
}
