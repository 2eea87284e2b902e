// SPDX-License-Identifier: BSD-2-Clause
// D88Stream: the reader's buffered stream of one file, and the only way to
// its bytes. It owns the C library's stream and its 64 KiB buffer, and
// keeps the first error that a read or a seek met. Every call that fails
// is told apart from the end of the file; one that a signal interrupted is
// made again, as GNU tools do; and after any call that fails, nothing that
// the C library holds for the stream is trusted again. File positions are
// signed 32-bit values, 0 or more, except where the stream is asked
// whether a byte lies past them. The reader's own: not installed, and
// nothing of it is seen through D88File.h.
#ifndef D88_D88STREAM_H
#define D88_D88STREAM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "d88/D88Layout.h"

namespace d88 {

// The block that a scan of a track reads ahead into: a largest read, as
// large as the stream's buffer, behind the few bytes of a record header
// that it may still hold when it is refilled.
constexpr int32_t SCAN_LARGEST_READ = 65536;
constexpr int32_t SCAN_BLOCK_SIZE = SCAN_LARGEST_READ + D88_SECTOR_HEADER_SIZE;

// The calls of a file that a stream reads through, for a stream over
// something else than a file of the system: a test's bytes whose calls fail
// where the test says. Seek returns 0 or the errno of the failure; read
// returns the bytes that came and sets `error` to the errno of a failure,
// 0 at the end. Each gets the context that the stream was made with.
struct D88StreamCalls {
    int (*seek)(void* context, int64_t position);
    size_t (*read)(void* context, uint8_t* buffer, size_t size, int& error);
};

class D88Stream {
public:
    // A stream of no file, until Open.
    D88Stream();
    // A stream that is open on `calls` from the start and is never made
    // anew: what they read is all that it reads.
    D88Stream(const D88StreamCalls& calls, void* context);
    ~D88Stream();

    D88Stream(const D88Stream&) = delete;
    D88Stream& operator=(const D88Stream&) = delete;

    // Opens `path` for reading, closing any file opened before, and
    // forgets the error of that one. False, with the system's reason as
    // the first error, when the file cannot be opened.
    bool Open(const char* path);
    // Closes the file; the first error stays, to tell why it was closed.
    void Close();
    void ForgetError() { m_firstError = 0; }
    bool IsOpen() const { return m_file != nullptr || m_calls != nullptr; }
    // The C library's descriptor of the file that Open opened, or -1: of
    // the stream that reads it, or of the one given up after a failed call,
    // which is kept open, unread, until Close, so that whoever asks which
    // file it is still learns it.
    int Descriptor() const;

    // The errno of the first read or seek of needed bytes that failed with
    // an error since the file was opened; 0 when none has.
    int FirstError() const { return m_firstError; }
    // How many of those failures there have been since the stream was
    // made, counting on from 0 after 2^32 - 1: whether one came between
    // two looks, which the first error alone cannot tell once there is one.
    uint32_t ErrorsNoted() const { return m_errorsNoted; }

    // Seeks to `position`. False when it cannot: the position is negative,
    // no file is open, or the seek fails, which is noted as an error unless
    // it went past the end of a device of fixed size (a disk, a loop device
    // over a D88 file), where the same seek in a regular file succeeds and
    // the read behind it finds the end: that is the end of the file.
    bool SeekTo(int32_t position);
    // Reads up to `size` bytes at the stream's position; returns how many
    // came. A failure is noted as an error.
    int32_t ReadUpTo(uint8_t* buffer, int32_t size);
    bool ReadExactly(uint8_t* buffer, int32_t size) { return ReadUpTo(buffer, size) == size; }
    // The same for bytes read ahead of need: a failure is not noted but
    // told by `failed`, and where the stream stands is then unknown.
    int32_t ReadAhead(uint8_t* buffer, int32_t size, bool& failed);
    // Whether the file holds a byte at `position`, which may lie past the
    // positions above: 1 or 0, or -1 where the system has no seek that
    // far. Nothing is noted; the stream stands anywhere afterwards.
    int HoldsByteAt(int64_t position);

private:
    // The calls of the file itself, or of the calls given.
    int CallSeek(int64_t position);
    size_t CallRead(uint8_t* buffer, size_t size, int& error);
    // Makes the stream anew after a failed call: 0, or the errno of the
    // call that failed to, and the file is then given up.
    int Renew();

    // Seeks through CallSeek, making an interrupted seek again and
    // renewing the stream after any failure; 0 or the errno.
    int Seek(int64_t position);
    // Reads up to `size` bytes; returns how many came and sets `error` to
    // the errno of a failing call, or 0 at the end of the file.
    int32_t Read(uint8_t* buffer, int32_t size, int& error);
    void NoteError(int error);

    std::FILE* m_file;
    const D88StreamCalls* m_calls;  // or null for the file's own
    void* m_context;
    int m_firstError;
    // The stream given up when it could not be made anew, still open on the
    // file and never read again; null while the stream reads.
    std::FILE* m_givenUp;
    // Where the stream stands, as the stream's own seeks and reads have
    // moved it: the position to seek back to when a read is interrupted;
    // -1 when unknown.
    int64_t m_position;
    uint32_t m_errorsNoted = 0;  // told by ErrorsNoted
    // The C library's buffer: large enough that the tracks of a standard
    // image lie in it for several lookups, so that seeking back to a track
    // costs no read.
    static constexpr size_t BUFFER_SIZE = SCAN_LARGEST_READ;
    char m_buffer[BUFFER_SIZE];
};

}  // namespace d88

#endif  // D88_D88STREAM_H
