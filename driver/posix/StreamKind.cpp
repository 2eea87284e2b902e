#include "driver/StreamKind.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

StreamTarget IdentifyStandardStream(int descriptor)
{
    StreamTarget target{false, 0, d88::FileIdentity{0, 0}, false};
    const int flags = fcntl(descriptor, F_GETFL);
    if ((flags == -1 && errno == EBADF) || (flags != -1 && (flags & O_ACCMODE) == O_RDONLY)) {
        return target;
    }
    target.writes = true;
    target.identityError = d88::IdentifyDescriptor(descriptor, target.identity);
    if (target.identityError == 0) {
        const d88::FileKind kind = target.identity.kind;
        target.mayBeADiskFile = kind == d88::FileKind::DISK_FILE || kind == d88::FileKind::DISK_DEVICE;
        return target;
    }
    // Without its identity, a terminal still answers for its settings, and
    // a pipe, a FIFO or a socket refuses to be sought in, which no file on
    // a disk and no disk does; neither can be the image. Asking where the
    // stream stands moves nothing.
    if (isatty(descriptor) == 1) {
        return target;
    }
    errno = 0;
    target.mayBeADiskFile = !(lseek(descriptor, 0, SEEK_CUR) == -1 && errno == ESPIPE);
    return target;
}
