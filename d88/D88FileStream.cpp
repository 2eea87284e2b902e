// The reader's access to its buffered stream: seeks and reads, each of
// which tells a failing system call apart from the end of
// the file. File positions are signed 32-bit values, 0 or more.
#include <cerrno>

#include "d88/D88File.h"

void D88File::NoteError(int error)
{
    // Only the first error is kept: later ones are mostly its echoes.
    if (m_readError == 0) {
        m_readError = error != 0 ? error : EIO;
    }
}

bool D88File::SeekTo(int32_t position)
{
    // A negative position is no file position at all; no call is made.
    if (position < 0) {
        return false;
    }
    if (std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0) {
        // Seeking past the end of a file succeeds, so a failing seek is a
        // fault of the file itself: a pipe, say.
        NoteError(errno);
        return false;
    }
    return true;
}

int32_t D88File::ReadUpTo(uint8_t* buffer, int32_t size)
{
    if (size <= 0) {
        return 0;
    }
    errno = 0;
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(size), m_file);
    if (count < static_cast<size_t>(size) && std::ferror(m_file) != 0) {
        NoteError(errno);
    }
    return static_cast<int32_t>(count);
}
