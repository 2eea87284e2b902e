// SPDX-License-Identifier: BSD-2-Clause
#include "StreamFile.h"

#include <cerrno>

#include <sys/types.h>
#include <unistd.h>

namespace d88 {

std::FILE* OpenFileForReading(const char* path) { return std::fopen(path, "rb"); }

int DescriptorOf(std::FILE* file) { return fileno(file); }

std::FILE* ReopenFile(std::FILE* file, int& error)
{
    const int descriptor = dup(fileno(file));
    if (descriptor < 0) {
        error = errno;
        return nullptr;
    }
    std::FILE* const reopened = fdopen(descriptor, "rb");
    if (reopened == nullptr) {
        error = errno;
        (void)close(descriptor);
    }
    return reopened;
}

int SeekFile(std::FILE* file, int64_t position)
{
    // off_t holds 64 bits on 64-bit systems and in large-file builds;
    // elsewhere a position past its range is not sought at all.
    if (static_cast<int64_t>(static_cast<off_t>(position)) != position) {
        return EOVERFLOW;
    }
    errno = 0;
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0 ? 0 : errno != 0 ? errno : EIO;
}

}  // namespace d88
