// Which file an open stream or descriptor stands for, so that a program can
// tell when two of them lead to the very same file: by the same name,
// through a symbolic link or as a hard link, through two nodes of one
// device, or through a loop device and the file whose bytes it shows.
#ifndef D88_FILEIDENTITY_H
#define D88_FILEIDENTITY_H

#include <cstdint>
#include <cstdio>

namespace d88 {

// What kind of file an identity is of, as far as what is written to it can
// land in a file on a disk.
enum class FileKind : uint8_t {
    DISK_FILE,    // a file or a folder on a disk
    DISK_DEVICE,  // a block device: a disk, a partition or a loop device
    NULL_DEVICE,  // the null device, which keeps nothing that is written to it
    OTHER         // a pipe, a FIFO, a socket, a terminal or another character device
};

struct FileIdentity {
    // The device, or on Windows the volume serial number; 0 when the system
    // does not tell it (wine does not for the standard handles that it
    // hands on). No file of a real volume has 0 here.
    uint64_t volume;
    uint64_t file;  // the inode, or on Windows the file's ID on its volume
    FileKind kind = FileKind::DISK_FILE;
    // The number of the device that a device node stands for, so that two
    // nodes of one device are one; 0 for a file that is no device.
    uint64_t device = 0;
    // For a loop device, or a partition of one, the file whose bytes it
    // shows, by its volume and file number; `backed` is false for any other.
    bool backed = false;
    uint64_t backingVolume = 0;
    uint64_t backingFile = 0;
};

// Whether a volume and file number name the same file as another pair. A
// volume that is not told is taken to be on any volume: two files whose
// numbers match then count as one, so that the worst such a match can do
// is keep a file from being written, never let one be written over.
inline bool SameFileNumbers(uint64_t volumeA, uint64_t fileA, uint64_t volumeB, uint64_t fileB)
{
    return fileA == fileB && (volumeA == volumeB || volumeA == 0 || volumeB == 0);
}

// Whether writing through the one can change the bytes of the other: the
// very same file, two nodes of one device, a loop device and the file
// behind it, or two loop devices over one file.
inline bool SameFile(const FileIdentity& a, const FileIdentity& b)
{
    if (SameFileNumbers(a.volume, a.file, b.volume, b.file)) {
        return true;
    }
    if (a.device != 0 && a.device == b.device && a.kind == b.kind) {
        return true;
    }
    if (a.backed && SameFileNumbers(a.backingVolume, a.backingFile, b.volume, b.file)) {
        return true;
    }
    if (b.backed && SameFileNumbers(b.backingVolume, b.backingFile, a.volume, a.file)) {
        return true;
    }
    return a.backed && b.backed && SameFileNumbers(a.backingVolume, a.backingFile, b.backingVolume, b.backingFile);
}

// Each returns 0 and fills in `identity`, or returns an errno value:
// ENODEV for a console, a pipe or a device on Windows, which has no
// identity there, and which no file on a disk can be. A loop device whose
// file cannot be told gives the system's reason, for it may show any file.
// A descriptor is the C library's number of an open file (0 to 2 are the
// standard streams). The system is asked once; the identity holds all that
// the comparisons need.
int IdentifyStream(std::FILE* stream, FileIdentity& identity);
int IdentifyDescriptor(int descriptor, FileIdentity& identity);
// The same, and `contents`: how many bytes a file on a disk holds, which
// emptying it would remove; 0 for anything else.
int IdentifyDescriptor(int descriptor, FileIdentity& identity, uint64_t& contents);

}  // namespace d88

#endif  // D88_FILEIDENTITY_H
