// Small helpers over the D88 file's buffered stream, shared by the reader's
// operations. File positions are signed 32-bit values, 0 or more.
#ifndef D88_D88STREAM_H
#define D88_D88STREAM_H

#include <cstdint>
#include <cstdio>

// Seeks to `position` from the start of the file. A seek that fails counts
// the same as a read past the end of the file.
inline bool SeekTo(std::FILE* file, int32_t position)
{
    return position >= 0 && std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
}

// Reads exactly `size` bytes at the stream's position; false when fewer come.
inline bool ReadExactly(std::FILE* file, uint8_t* buffer, int32_t size)
{
    return std::fread(buffer, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
}

inline bool SeekAndRead(std::FILE* file, int32_t position, uint8_t* buffer, int32_t size)
{
    return SeekTo(file, position) && ReadExactly(file, buffer, size);
}

#endif  // D88_D88STREAM_H
