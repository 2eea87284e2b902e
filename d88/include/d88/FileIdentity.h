// Which file an open stream or descriptor stands for, so that a program can
// tell when two of them lead to the very same file: by the same name,
// through a symbolic link or as a hard link.
#ifndef D88_FILEIDENTITY_H
#define D88_FILEIDENTITY_H

#include <cstdint>
#include <cstdio>

namespace d88 {

struct FileIdentity {
    // The device, or on Windows the volume serial number; 0 when the system
    // does not tell it (wine does not for the standard handles that it
    // hands on). No file of a real volume has 0 here.
    uint64_t volume;
    uint64_t file;  // the inode, or on Windows the file's ID on its volume
};

// Whether the two lead to the very same file. An identity whose volume is
// not told is taken to be on any volume: two files whose IDs match then
// count as one, so that the worst such a match can do is keep a file from
// being written, never let one be written over.
inline bool SameFile(const FileIdentity& a, const FileIdentity& b)
{
    return a.file == b.file && (a.volume == b.volume || a.volume == 0 || b.volume == 0);
}

// Each returns 0 and fills in `identity`, or returns an errno value:
// ENODEV for a console, a pipe or a device on Windows, which has no
// identity there, and which no file on a disk can be. A descriptor is the
// C library's number of an open file (0 to 2 are the standard streams).
int IdentifyStream(std::FILE* stream, FileIdentity& identity);
int IdentifyDescriptor(int descriptor, FileIdentity& identity);

}  // namespace d88

#endif  // D88_FILEIDENTITY_H
