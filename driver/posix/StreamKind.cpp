#include "driver/StreamKind.h"

#include <fcntl.h>
#include <sys/stat.h>

bool MayWriteToADiskFile(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1) {
        return false;  // closed
    }
    struct stat status;
    return (flags & O_ACCMODE) != O_RDONLY &&
           (fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode) || S_ISBLK(status.st_mode));
}
