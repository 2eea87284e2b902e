// SPDX-License-Identifier: BSD-2-Clause
// After any call of the stream fails, nothing that the C library holds for
// it is trusted again. A seek that fails may already have refilled the
// stream's buffer from elsewhere in the file while the library's note of
// which stretch the buffer holds stays as it was; the next seek into that
// stretch would then be served the wrong bytes, and every later read with
// it. So the stream is made anew, with an empty buffer, and the position is
// set again by a seek of the stream's own.
#include "D88Stream.h"

#include <cerrno>
#include <cstring>

#include "StreamFile.h"

namespace d88 {

// The C library's buffer is left as it is, on purpose: see below.
// cppcheck-suppress uninitMemberVar
D88Stream::D88Stream()
    : m_file(nullptr),
      m_calls(nullptr),
      m_context(nullptr),
      m_firstError(0),
      m_givenUp(nullptr),
      m_position(-1)
{
    // m_buffer is the C library's to fill and needs no value; leaving it
    // alone keeps its pages untouched until a file is read.
}

// cppcheck-suppress uninitMemberVar
D88Stream::D88Stream(const D88StreamCalls& calls, void* context) : D88Stream()
{
    m_calls = &calls;
    m_context = context;
    m_position = 0;
}

D88Stream::~D88Stream() { Close(); }

void D88Stream::Close()
{
    if (m_file != nullptr) {
        (void)std::fclose(m_file);  // a stream that is read only has nothing to lose
        m_file = nullptr;
    }
    if (m_givenUp != nullptr) {
        (void)std::fclose(m_givenUp);
        m_givenUp = nullptr;
    }
    m_calls = nullptr;
    m_context = nullptr;
    m_position = -1;
}

bool D88Stream::Open(const char* path)
{
    Close();
    m_firstError = 0;
    errno = 0;
    m_file = OpenFileForReading(path);
    if (m_file == nullptr) {
        m_firstError = errno != 0 ? errno : EIO;
        return false;
    }
    // Before any read, as the C library requires. Should it refuse, the
    // stream keeps a buffer of its own, which only costs more reads.
    (void)std::setvbuf(m_file, m_buffer, _IOFBF, BUFFER_SIZE);
    m_position = 0;
    return true;
}

int D88Stream::Descriptor() const
{
    std::FILE* const file = m_file != nullptr ? m_file : m_givenUp;
    return file != nullptr ? DescriptorOf(file) : -1;
}

void D88Stream::NoteError(int error)
{
    // Each is counted, and only the first is kept: later ones are mostly
    // its echoes. The count wraps, which is defined for an unsigned value.
    ++m_errorsNoted;
    if (m_firstError == 0) {
        m_firstError = error != 0 ? error : EIO;
    }
}

int D88Stream::Renew()
{
    if (m_calls != nullptr) {
        return 0;  // the calls given hold nothing to renew
    }
    // A duplicate of the descriptor leads to the same open file, so it is
    // still the file that was opened and identified, whatever has happened
    // to its name since. The old stream is closed only once the new one
    // exists.
    int error = 0;
    std::FILE* const renewed = ReopenFile(m_file, error);
    if (renewed == nullptr) {
        // The file can no longer be read: every later call finds no file.
        // The old stream stays open, unread, so that its descriptor still
        // tells a caller which file was opened, whatever came of its name.
        m_givenUp = m_file;
        m_file = nullptr;
        return error != 0 ? error : EIO;
    }
    (void)std::fclose(m_file);
    m_file = renewed;
    // The same buffer as before, which the closed stream no longer uses.
    (void)std::setvbuf(m_file, m_buffer, _IOFBF, BUFFER_SIZE);
    return 0;
}

int D88Stream::CallSeek(int64_t position)
{
    if (m_calls != nullptr) {
        return m_calls->seek(m_context, position);
    }
    return SeekFile(m_file, position);
}

size_t D88Stream::CallRead(uint8_t* buffer, size_t size, int& error)
{
    if (m_calls != nullptr) {
        return m_calls->read(m_context, buffer, size, error);
    }
    errno = 0;
    const size_t got = std::fread(buffer, 1, size, m_file);
    error = 0;
    if (got < size && std::ferror(m_file) != 0) {
        error = errno != 0 ? errno : EIO;
        std::clearerr(m_file);
    }
    return got;
}

int D88Stream::Seek(int64_t position)
{
    for (;;) {
        if (!IsOpen()) {
            return EBADF;  // lost when an earlier call failed
        }
        const int error = CallSeek(position);
        if (error == 0) {
            m_position = position;
            return 0;
        }
        m_position = -1;
        if (error == EOVERFLOW) {
            return error;  // not sought at all
        }
        // The seek's own failure is the one told; a renewal that fails
        // after an interruption, or after a seek past the end of a device,
        // which tells nothing of itself, is told instead.
        const int renewError = Renew();
        if (error != EINTR) {
            return error == EINVAL && renewError != 0 ? renewError : error;
        }
        if (renewError != 0) {
            return renewError;
        }
    }
}

int32_t D88Stream::Read(uint8_t* buffer, int32_t size, int& error)
{
    error = 0;
    int32_t total = 0;
    while (total < size && IsOpen()) {
        int failure = 0;
        const size_t got = CallRead(buffer + total, static_cast<size_t>(size - total), failure);
        total += static_cast<int32_t>(got);
        if (m_position >= 0) {
            m_position += static_cast<int64_t>(got);
        }
        if (total == size || failure == 0) {
            break;  // all of it, or the end of the file
        }
        // The bytes that came are good; what the stream holds behind them
        // is not, so it is made anew and, after an interruption, put back
        // where the last good byte left it.
        const int64_t resumeAt = m_position;
        m_position = -1;
        const int renewError = Renew();
        if (failure != EINTR || renewError != 0) {
            error = failure != EINTR ? failure : renewError;
            break;
        }
        const int seekError = resumeAt >= 0 ? Seek(resumeAt) : EIO;
        if (seekError != 0) {
            error = seekError;
            break;
        }
    }
    return total;
}

bool D88Stream::SeekTo(int32_t position)
{
    // A negative position is no file position at all; no call is made.
    if (position < 0) {
        return false;
    }
    const int error = Seek(position);
    // Seeking past the end of a regular file succeeds, and past the end of
    // a disk device fails with EINVAL; any other failure is a fault of the
    // file itself: a pipe, say.
    if (error != 0 && error != EINVAL) {
        NoteError(error);
    }
    return error == 0;
}

int32_t D88Stream::ReadUpTo(uint8_t* buffer, int32_t size)
{
    if (size <= 0) {
        return 0;
    }
    int error = 0;
    const int32_t count = Read(buffer, size, error);
    if (error != 0) {
        NoteError(error);
    }
    return count;
}

int32_t D88Stream::ReadAhead(uint8_t* buffer, int32_t size, bool& failed)
{
    int error = 0;
    const int32_t count = size > 0 ? Read(buffer, size, error) : 0;
    failed = error != 0;
    return count;
}

int D88Stream::HoldsByteAt(int64_t position)
{
    const int error = Seek(position);
    if (error == EOVERFLOW) {
        return -1;
    }
    uint8_t byte = 0;
    int readError = 0;
    return error == 0 && Read(&byte, 1, readError) == 1 ? 1 : 0;
}

}  // namespace d88
