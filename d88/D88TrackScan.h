// SPDX-License-Identifier: BSD-2-Clause
// One scan of a track's chain of records, from its first record on: the
// two things that a lookup or a listing asks of the file, to hold the next
// bytes of the chain and to move past them.
//
// The chain is read ahead of need in blocks that grow from 512 bytes to
// 64 KiB, so that a standard track costs a few small reads and a long chain
// few large ones, and the records are taken apart in memory. Reading ahead
// is a guess: should a read of bytes that the scan does not yet need fail
// (a bad area of a failing medium, say), that is no error of the image.
// From then on the scan reads just what it needs, each record header and
// the sought data, and seeks over the rest; only a failure of such a read
// is told. The block is the caller's, and every scan starts with it empty:
// nothing is kept from one lookup to the next. A scan sees the file only
// through its stream.
#ifndef D88_D88TRACKSCAN_H
#define D88_D88TRACKSCAN_H

#include <cstdint>

#include "d88/D88Layout.h"
#include "D88Stream.h"

class D88TrackScan {
public:
    // One past the last file position that the reader holds: positions are
    // signed 32-bit values, so 2^31.
    static constexpr int64_t POSITION_END = int64_t{INT32_MAX} + 1;

    // The stream must stand at `position`, the track's first record;
    // `block` holds d88::SCAN_BLOCK_SIZE bytes.
    D88TrackScan(d88::D88Stream& stream, uint8_t* block, int32_t position)
        : m_stream(stream), m_block(block), m_position(position)
    {
    }

    // The first byte that the scan needed past the last position that the
    // reader holds, or -1: the scan stopped there, and the caller may ask
    // whether the file holds it.
    int64_t NeededPastLimit() const { return m_neededPastLimit; }

    // The bytes held from the scan's position on, for taking whole records
    // apart in place. None of them lies past the last position the reader
    // holds.
    const uint8_t* Held() const { return m_block + m_begin; }
    int32_t HeldCount() const
    {
        const int64_t room = POSITION_END - m_position;
        const int32_t held = m_end - m_begin;
        return room <= 0 ? 0 : room < held ? static_cast<int32_t>(room) : held;
    }

    // Holds at least `count` bytes (at most a record header's) from the
    // scan's position on. False when it cannot: the file ends first, a
    // needed read fails (the stream notes the error), or a needed byte lies
    // past the last position the reader holds (NeededPastLimit tells it).
    bool Hold(int32_t count)
    {
        if (m_position + count > POSITION_END) {
            NeedPastLimit(m_position + count - 1);
            return false;
        }
        return m_end - m_begin >= count || Refill(count);
    }

    // Moves past `count` held bytes.
    void Consume(int32_t count)
    {
        m_begin += count;
        m_position += count;
    }

    // Moves past `count` bytes of a record's data that the scan does not
    // need, held or not. Whether the chain goes on behind them, the next
    // Hold tells.
    void Skip(int32_t count);

    // Copies `length` bytes of needed data into `buffer`: what the block
    // holds, then the rest straight from the stream. Returns the bytes
    // copied, fewer where the file ends, a read fails or the last position
    // the reader holds is reached.
    int32_t CopyOut(uint8_t* buffer, int32_t length);

private:
    static constexpr int32_t FIRST_READ = 512;

    // Moves the held bytes to the front of the block and reads behind them
    // until at least `count` are held: ahead of need while that works, else
    // just the bytes missing.
    bool Refill(int32_t count);
    // Reads the next block ahead of need behind the held bytes.
    void ReadAheadBlock();
    // Reads `count` needed bytes, which lie behind the held ones, into
    // `buffer`, seeking to them first when the stream stands elsewhere.
    // Returns how many came.
    int32_t ReadNeeded(uint8_t* buffer, int32_t count);
    void NeedPastLimit(int64_t position)
    {
        if (m_neededPastLimit < 0) {
            m_neededPastLimit = position;
        }
    }

    d88::D88Stream& m_stream;
    uint8_t* const m_block;  // d88::SCAN_BLOCK_SIZE bytes
    int64_t m_position;  // file position of m_block[m_begin]; past POSITION_END only after Skip
    int32_t m_begin = 0;  // the held bytes are m_block[m_begin] to m_block[m_end - 1]
    int32_t m_end = 0;
    int32_t m_read = 0;  // bytes read ahead by this scan, up to the largest read
    bool m_atEnd = false;  // a read ahead met the end of the file
    bool m_readAheadFailed = false;  // from then on only needed bytes are read
    bool m_streamInPlace = true;  // the stream stands just behind the held bytes
    int64_t m_neededPastLimit = -1;
};

#endif  // D88_D88TRACKSCAN_H
