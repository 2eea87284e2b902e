// Which file an open stream or a name stands for, so that the tool can tell
// when an output name leads to the very file that it is reading: by the same
// name, through a symbolic link or as a hard link.
#ifndef DRIVER_FILEIDENTITY_H
#define DRIVER_FILEIDENTITY_H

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

// Both return 0 and fill in `identity`, or return an errno value. Naming no
// file at all gives ENOENT. Symbolic links are followed.
int IdentifyStream(std::FILE* stream, FileIdentity& identity);
int IdentifyPath(const char* path, FileIdentity& identity);

#endif  // DRIVER_FILEIDENTITY_H
