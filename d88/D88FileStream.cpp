// The reader's access to its buffered stream: seeks and reads, each of
// which tells a failing system call apart from the end of the file, and
// makes a call that a signal interrupted again, as GNU tools do. File
// positions are signed 32-bit values, 0 or more.
#include <cerrno>

#ifndef _WIN32
#include <sys/types.h>
#endif

#include "d88/D88File.h"

void D88File::NoteError(int error)
{
    // Only the first error is kept: later ones are mostly its echoes.
    if (m_readError == 0) {
        m_readError = error != 0 ? error : EIO;
    }
}

int D88File::IdentifyOpenFile(FileIdentity& identity) const
{
    return m_file != nullptr ? IdentifyStream(m_file, identity) : ENOENT;
}

bool D88File::SeekTo(int32_t position)
{
    // A negative position is no file position at all; no call is made.
    if (position < 0) {
        return false;
    }
    for (;;) {
        errno = 0;
        if (std::fseek(m_file, static_cast<long>(position), SEEK_SET) == 0) {
            return true;
        }
        if (errno != EINTR) {
            // Seeking past the end of a file succeeds, so a failing seek is
            // a fault of the file itself: a pipe, say.
            NoteError(errno);
            return false;
        }
    }
}

int32_t D88File::ReadStream(uint8_t* buffer, int32_t size, int& error)
{
    error = 0;
    int32_t total = 0;
    while (total < size) {
        errno = 0;
        total += static_cast<int32_t>(std::fread(buffer + total, 1, static_cast<size_t>(size - total), m_file));
        if (total == size || std::ferror(m_file) == 0) {
            break;  // all of it, or the end of the file
        }
        const int failure = errno;
        // The error mark would stay on the stream; every operation seeks
        // before it reads, so nothing else of the stream's state is lost.
        std::clearerr(m_file);
        if (failure != EINTR) {
            error = failure != 0 ? failure : EIO;
            break;
        }
    }
    return total;
}

int32_t D88File::ReadUpTo(uint8_t* buffer, int32_t size)
{
    if (size <= 0) {
        return 0;
    }
    int error = 0;
    const int32_t count = ReadStream(buffer, size, error);
    if (error != 0) {
        NoteError(error);
    }
    return count;
}

int32_t D88File::ReadAhead(uint8_t* buffer, int32_t size, bool& failed)
{
    int error = 0;
    const int32_t count = size > 0 ? ReadStream(buffer, size, error) : 0;
    failed = error != 0;
    return count;
}

void D88File::StopAtAddressLimit(int64_t position)
{
    // Whether the file holds the byte is asked with a seek of 64 bits, only
    // to tell the caller why the scan stopped; the scan is over, and the
    // next operation seeks afresh. Where no such seek exists, the limit is
    // taken to have decided.
#if defined(_WIN32)
    const bool sought = _fseeki64(m_file, position, SEEK_SET) == 0;
#else
    // off_t holds 64 bits on 64-bit systems and in large-file builds.
    if (sizeof(off_t) < sizeof(int64_t)) {
        m_stoppedAtAddressLimit = true;
        return;
    }
    const bool sought = fseeko(m_file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
    uint8_t byte = 0;
    bool failed = false;
    const bool holdsByte = sought && ReadAhead(&byte, 1, failed) == 1;
    m_stoppedAtAddressLimit = m_stoppedAtAddressLimit || holdsByte;
}
