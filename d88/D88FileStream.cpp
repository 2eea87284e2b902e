// The reader's access to its buffered stream: seeks and reads, each of
// which tells a failing system call apart from the end of the file, and
// makes a call that a signal interrupted again, as GNU tools do. File
// positions are signed 32-bit values, 0 or more.
//
// After any call of the stream fails, nothing that the C library holds for
// it is trusted again. A seek that fails may already have refilled the
// stream's buffer from elsewhere in the file while the library's note of
// which stretch the buffer holds stays as it was; the next seek into that
// stretch would then be served the wrong bytes, and every later read with
// it. So the stream is made anew, with an empty buffer, and the position is
// set again by a seek of the reader's own.
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/types.h>
#include <unistd.h>
#endif

#include "d88/D88File.h"

void D88File::NoteError(int error)
{
    // Only the first error is kept: later ones are mostly its echoes.
    if (m_readError == 0) {
        m_readError = error != 0 ? error : EIO;
    }
}

int D88File::IdentifyOpenFile(d88::FileIdentity& identity) const
{
    return m_file != nullptr ? d88::IdentifyStream(m_file, identity) : ENOENT;
}

void D88File::RenewStream()
{
    // A duplicate of the descriptor leads to the same open file, so it is
    // still the file that was opened and identified, whatever has happened
    // to its name since. The old stream is closed only once the new
    // descriptor exists.
#ifdef _WIN32
    const int descriptor = _dup(_fileno(m_file));
#else
    const int descriptor = dup(fileno(m_file));
#endif
    const int dupError = errno;
    std::fclose(m_file);  // a stream that is read only has nothing to lose
    m_file = nullptr;
    m_streamPosition = -1;
    if (descriptor < 0) {
        // The file can no longer be read: every later read finds no file
        // open, and the error is told.
        NoteError(dupError);
        return;
    }
#ifdef _WIN32
    m_file = _fdopen(descriptor, "rb");
#else
    m_file = fdopen(descriptor, "rb");
#endif
    if (m_file == nullptr) {
        NoteError(errno);
#ifdef _WIN32
        (void)_close(descriptor);
#else
        (void)close(descriptor);
#endif
        return;
    }
    // The same buffer as before, which the closed stream no longer uses.
    (void)std::setvbuf(m_file, m_streamBuffer, _IOFBF, STREAM_BUFFER_SIZE);
}

int D88File::SeekStream(int64_t position)
{
    for (;;) {
        if (m_file == nullptr) {
            return EBADF;  // lost when an earlier call failed
        }
        errno = 0;
#if defined(_WIN32)
        const bool sought = _fseeki64(m_file, position, SEEK_SET) == 0;
#else
        // off_t holds 64 bits on 64-bit systems and in large-file builds;
        // elsewhere a position past its range is not sought at all.
        if (static_cast<int64_t>(static_cast<off_t>(position)) != position) {
            return EOVERFLOW;
        }
        const bool sought = fseeko(m_file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
        if (sought) {
            m_streamPosition = position;
            return 0;
        }
        const int error = errno != 0 ? errno : EIO;
        RenewStream();
        if (error != EINTR) {
            return error;
        }
    }
}

bool D88File::SeekTo(int32_t position)
{
    // A negative position is no file position at all; no call is made.
    if (position < 0) {
        return false;
    }
    const int error = SeekStream(position);
    // Seeking past the end of a regular file succeeds, and past the end of
    // a disk device fails with EINVAL; any other failure is a fault of the
    // file itself: a pipe, say.
    if (error != 0 && error != EINVAL) {
        NoteError(error);
    }
    return error == 0;
}

int32_t D88File::ReadStream(uint8_t* buffer, int32_t size, int& error)
{
    error = 0;
    int32_t total = 0;
    while (total < size && m_file != nullptr) {
        errno = 0;
        const size_t got = std::fread(buffer + total, 1, static_cast<size_t>(size - total), m_file);
        total += static_cast<int32_t>(got);
        if (m_streamPosition >= 0) {
            m_streamPosition += static_cast<int64_t>(got);
        }
        if (total == size || std::ferror(m_file) == 0) {
            break;  // all of it, or the end of the file
        }
        const int failure = errno != 0 ? errno : EIO;
        // The bytes that came are good; what the stream holds behind them
        // is not, so it is made anew and, after an interruption, put back
        // where the last good byte left it.
        const int64_t resumeAt = m_streamPosition;
        RenewStream();
        if (failure != EINTR) {
            error = failure;
            break;
        }
        const int seekError = resumeAt >= 0 ? SeekStream(resumeAt) : EIO;
        if (seekError != 0) {
            error = seekError;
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
    const int error = SeekStream(position);
    if (error == EOVERFLOW) {
        m_stoppedAtAddressLimit = true;
        return;
    }
    uint8_t byte = 0;
    bool failed = false;
    const bool holdsByte = error == 0 && ReadAhead(&byte, 1, failed) == 1;
    m_stoppedAtAddressLimit = m_stoppedAtAddressLimit || holdsByte;
}
