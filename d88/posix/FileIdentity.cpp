#include "d88/FileIdentity.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <sys/types.h>
#ifdef __linux__
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#endif

namespace d88 {

namespace {

#ifdef __linux__

// Linux gives its devices fixed numbers; 1:3 is the null device.
bool IsNullDevice(dev_t device) { return major(device) == 1 && minor(device) == 3; }

// Whether the block device is a partition of a loop device: its folder in
// sysfs then lies in the loop device's, beside that one's own "loop".
bool IsPartitionOfALoopDevice(dev_t device)
{
    char path[96];
    (void)std::snprintf(path, sizeof path, "/sys/dev/block/%u:%u/../loop", major(device), minor(device));
    struct stat status;
    return stat(path, &status) == 0;
}

// The file whose bytes a loop device, or a partition of one, shows: the
// device's status holds its device and inode, and a partition answers for
// the loop device that it is part of. 0 when that is told, or when the
// device shows no file (a loop device with none attached, any other
// disk); otherwise the reason, since the device may then show any file.
int IdentifyBackingFile(int descriptor, dev_t device, FileIdentity& identity)
{
    // Filled in before the call, so that a checker that does not know the
    // call (valgrind) takes none of it for unset.
    struct loop_info64 status = {};
    errno = 0;
    if (ioctl(descriptor, LOOP_GET_STATUS64, &status) == 0) {
        identity.backed = true;
        identity.backingVolume = status.lo_device;
        identity.backingFile = status.lo_inode;
        return 0;
    }
    const int error = errno != 0 ? errno : EIO;
    if (error == ENXIO) {
        return 0;
    }
    // Other drivers do not know the call; a partition of a loop device
    // that did not answer for it cannot be seen through.
    if ((error == ENOTTY || error == EINVAL) && !IsPartitionOfALoopDevice(device)) {
        return 0;
    }
    return error;
}

#else

bool IsNullDevice(dev_t device)
{
    struct stat null;
    return stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && null.st_rdev == device;
}

// Only Linux is known to tell the file behind a device here.
int IdentifyBackingFile(int, dev_t, FileIdentity&) { return 0; }

#endif

}  // namespace

int IdentifyDescriptor(int descriptor, FileIdentity& identity, uint64_t& contents)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        return errno != 0 ? errno : EIO;
    }
    FileIdentity found{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
    contents = 0;
    if (S_ISBLK(status.st_mode)) {
        found.kind = FileKind::DISK_DEVICE;
        found.device = static_cast<uint64_t>(status.st_rdev);
        const int error = IdentifyBackingFile(descriptor, status.st_rdev, found);
        if (error != 0) {
            return error;
        }
    } else if (S_ISCHR(status.st_mode)) {
        found.kind = IsNullDevice(status.st_rdev) ? FileKind::NULL_DEVICE : FileKind::OTHER;
        found.device = static_cast<uint64_t>(status.st_rdev);
    } else if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        found.kind = FileKind::OTHER;
    } else if (S_ISREG(status.st_mode) && status.st_size > 0) {
        contents = static_cast<uint64_t>(status.st_size);
    }
    identity = found;
    return 0;
}

int IdentifyDescriptor(int descriptor, FileIdentity& identity)
{
    uint64_t contents = 0;
    return IdentifyDescriptor(descriptor, identity, contents);
}

int IdentifyStream(std::FILE* stream, FileIdentity& identity)
{
    return IdentifyDescriptor(fileno(stream), identity);
}

}  // namespace d88
