// Which file an open stream or descriptor stands for, so that a program can
// tell when two of them lead to the very same file: by the same name,
// through a symbolic link or as a hard link.
#ifndef D88_FILEIDENTITY_H
#define D88_FILEIDENTITY_H

#include <cstdint>
#include <cstdio>

struct FileIdentity {
    uint64_t volume;  // the device, or on Windows the volume serial number
    uint64_t file;    // the inode, or on Windows the file index
};

inline bool SameFile(const FileIdentity& a, const FileIdentity& b)
{
    return a.volume == b.volume && a.file == b.file;
}

// Each returns 0 and fills in `identity`, or returns an errno value. A
// descriptor is the C library's number of an open file (0 to 2 are the
// standard streams).
int IdentifyStream(std::FILE* stream, FileIdentity& identity);
int IdentifyDescriptor(int descriptor, FileIdentity& identity);

#endif  // D88_FILEIDENTITY_H
