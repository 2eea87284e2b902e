// SPDX-License-Identifier: BSD-2-Clause
#include "D88TrackScan.h"

#include <cstring>

bool D88TrackScan::Refill(int32_t count)
{
    const int32_t held = m_end - m_begin;
    std::memmove(m_block, m_block + m_begin, static_cast<size_t>(held));
    m_begin = 0;
    m_end = held;
    while (m_end < count && !m_atEnd && !m_readAheadFailed) {
        ReadAheadBlock();
    }
    if (m_end >= count) {
        return true;
    }
    if (!m_readAheadFailed) {
        return false;  // the end of the file
    }
    m_end += ReadNeeded(m_block + m_end, count - m_end);
    return m_end >= count;
}

// The reads grow with what the scan has read so far: 512 bytes, 512 bytes,
// 1 KiB, 2 KiB and so on to 32 KiB, then 64 KiB each. A lookup near the
// start of a track copies little, and a long track is read in blocks that,
// from 64 KiB on, line up with the stream's own buffer of that size as the C
// library fills it behind a seek; it can then read them straight into the
// block rather than through its buffer. Where it cannot, only the cost
// differs.
void D88TrackScan::ReadAheadBlock()
{
    int32_t want = m_read < FIRST_READ ? FIRST_READ : m_read < d88::SCAN_LARGEST_READ ? m_read : d88::SCAN_LARGEST_READ;
    if (want > d88::SCAN_BLOCK_SIZE - m_end) {
        want = d88::SCAN_BLOCK_SIZE - m_end;
    }
    bool failed = false;
    const int32_t got = m_stream.ReadAhead(m_block + m_end, want, failed);
    m_end += got;
    // Counted only up to the largest read, so it cannot overflow.
    m_read = m_read < d88::SCAN_LARGEST_READ ? m_read + got : d88::SCAN_LARGEST_READ;
    if (failed) {
        // The bytes that came are good; where the stream stands is unknown.
        m_readAheadFailed = true;
        m_streamInPlace = false;
    } else {
        m_atEnd = got < want;
    }
}

int32_t D88TrackScan::ReadNeeded(uint8_t* buffer, int32_t count)
{
    // The caller has checked that these bytes lie below POSITION_END, so
    // their position fits in 32 bits.
    const int64_t from = m_position + (m_end - m_begin);
    if (!m_streamInPlace && !m_stream.SeekTo(static_cast<int32_t>(from))) {
        return 0;
    }
    const int32_t got = m_stream.ReadUpTo(buffer, count);
    // After a failed read the stream may stand anywhere.
    m_streamInPlace = got == count;
    return got;
}

void D88TrackScan::Skip(int32_t count)
{
    const int32_t held = m_end - m_begin;
    if (count <= held) {
        Consume(count);
        return;
    }
    int32_t left = count - held;
    m_position += held;
    m_begin = m_end = 0;
    // Data sizes are at most 64 KiB, so short data is cheaper read through
    // than sought over: the chain is read on as one stream, ahead of need.
    while (left > 0 && !m_atEnd && !m_readAheadFailed) {
        ReadAheadBlock();
        if (left <= m_end) {
            Consume(left);
            return;
        }
        left -= m_end;
        m_position += m_end;
        m_begin = m_end = 0;
    }
    // At the end of the file the next Hold fails without a read; after a
    // failed read ahead it seeks to the next header.
    m_position += left;
    m_streamInPlace = false;
}

int32_t D88TrackScan::CopyOut(uint8_t* buffer, int32_t length)
{
    // The header in front of the data lay below POSITION_END, so the room
    // left is 0 or more and at most INT32_MAX.
    const int64_t room = POSITION_END - m_position;
    const bool cutByLimit = length > room;
    const int32_t wanted = cutByLimit ? static_cast<int32_t>(room) : length;

    const int32_t held = m_end - m_begin;
    const int32_t fromBlock = wanted < held ? wanted : held;
    // A call for no bytes may come with no buffer, and the C library's copy
    // must not be given a null pointer even then.
    if (fromBlock > 0) {
        std::memcpy(buffer, m_block + m_begin, static_cast<size_t>(fromBlock));
        Consume(fromBlock);
    }
    int32_t copied = fromBlock;
    // A read ahead that met the end of the file has read all there is.
    if (copied < wanted && !(m_atEnd && !m_readAheadFailed)) {
        copied += ReadNeeded(buffer + copied, wanted - copied);
    }
    if (cutByLimit && copied == wanted) {
        NeedPastLimit(POSITION_END);
    }
    return copied;
}
