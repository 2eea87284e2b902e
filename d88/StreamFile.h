// SPDX-License-Identifier: BSD-2-Clause
// The system's calls behind the reader's stream, one file of them per
// platform (posix/, windows/).
#ifndef D88_STREAMFILE_H
#define D88_STREAMFILE_H

#include <cstdint>
#include <cstdio>

namespace d88 {

// Opens `path` for reading in binary mode; null, with errno set, when it
// cannot be opened.
std::FILE* OpenFileForReading(const char* path);

// A new stream on the very file that `file` reads, through a duplicate of
// its descriptor, with an empty buffer; `file` stays open. Null, with the
// errno in `error`, when it cannot be made.
std::FILE* ReopenFile(std::FILE* file, int& error);

// The C library's descriptor of the open `file`.
int DescriptorOf(std::FILE* file);

// Seeks to `position` from the start of the file: 0, or the errno of the
// failure; EOVERFLOW, without a call, for a position that the system
// cannot seek to.
int SeekFile(std::FILE* file, int64_t position);

}  // namespace d88

#endif  // D88_STREAMFILE_H
