// SPDX-License-Identifier: BSD-2-Clause
// Finding a sector by its ID within one track, and listing a track's IDs.
//
// A track is a chain of sector records with no index and no terminator: each
// record's header says how many data bytes follow it and how many records
// the track has. Both scans start at the track's first record every time.
#include <cstring>

#include "d88/D88File.h"
#include "D88TrackScan.h"

using d88::ReadLE16;
using Miss = D88File::Miss;

namespace {

// A sector ID sought by a lookup: the four bytes C, H, R and N that a record
// must carry. An ID with a part outside 0 to 255 is carried by no record,
// but the scan for it still runs its course.
class SoughtId {
public:
    SoughtId(int32_t c, int32_t h, int32_t r, int32_t n)
        : m_bytes{static_cast<uint8_t>(c), static_cast<uint8_t>(h), static_cast<uint8_t>(r),
                  static_cast<uint8_t>(n)},
          m_isBytes(IsByte(c) && IsByte(h) && IsByte(r) && IsByte(n))
    {
    }

    bool IsCarriedBy(const uint8_t* header) const
    {
        return m_isBytes && std::memcmp(header + D88_SECTOR_ID_OFFSET, m_bytes, D88_SECTOR_ID_SIZE) == 0;
    }

private:
    static bool IsByte(int32_t value) { return value >= 0 && value <= 255; }

    uint8_t m_bytes[D88_SECTOR_ID_SIZE];
    bool m_isBytes;
};

enum class Verdict { PASSED, FOUND, ENDS_SCAN };

// What a sector lookup does at the record at `header`, number `record` of
// its track (counted from 0): the format's rule for where the scan ends.
inline Verdict Judge(const uint8_t* header, int32_t record, const SoughtId& id)
{
    const int32_t sectorCount = ReadLE16(header + D88_SECTOR_COUNT_OFFSET);
    // A record that claims the track has no sectors ends the scan, even
    // when it carries the very ID sought.
    if (sectorCount == 0) {
        return Verdict::ENDS_SCAN;
    }
    if (id.IsCarriedBy(header)) {
        return Verdict::FOUND;
    }
    // The track's last record by its own count ends the scan once passed.
    return record == sectorCount - 1 ? Verdict::ENDS_SCAN : Verdict::PASSED;
}

// Passes, in place, the records that lie wholly among the `count` bytes at
// `held` and that the lookup passes, counting them in `record`. Returns the
// bytes passed: the first record that it did not pass starts there. This
// is where a long track spends its time, with nothing to keep up per record
// but the pointer.
inline int32_t PassHeldRecords(const uint8_t* held, int32_t count, int32_t& record, const SoughtId& id)
{
    const uint8_t* at = held;
    const uint8_t* const end = held + count;
    while (end - at >= D88_SECTOR_HEADER_SIZE) {
        // Unsigned and of pointer width, so that the step to the next
        // record, on which every later record waits, is one addition.
        const size_t dataSize = static_cast<size_t>(ReadLE16(at + D88_SECTOR_DATA_SIZE_OFFSET));
        if (dataSize > static_cast<size_t>(end - at) - D88_SECTOR_HEADER_SIZE ||
            Judge(at, record, id) != Verdict::PASSED) {
            break;
        }
        at += D88_SECTOR_HEADER_SIZE + dataSize;
        ++record;
    }
    return static_cast<int32_t>(at - held);
}

// Where the file ended for a scan that has passed `record` whole headers.
inline Miss FileEndAfter(int32_t record)
{
    return record == 0 ? Miss::FILE_ENDS_BEFORE_TRACK : Miss::FILE_ENDS_IN_TRACK;
}

// Scans one track for the record with the ID sought and copies up to
// `maxLength` bytes of its data into `buffer`; the bytes copied, 0 when
// the scan ends first. Sets `miss` to why fewer came, as far as the scan
// can tell: a file that seems to end may be a read that failed or the
// address limit, which the caller knows.
int32_t FindSector(D88TrackScan& scan, const SoughtId& id, uint8_t* buffer, int32_t maxLength, Miss& miss)
{
    // Every record moves the position on by at least its 16-byte header and
    // the position stays below 2^31, so the record number cannot overflow.
    int32_t record = 0;
    for (;;) {
        // The records that the block holds whole are passed in place; the
        // next one is taken here, whatever the block holds of it.
        scan.Consume(PassHeldRecords(scan.Held(), scan.HeldCount(), record, id));
        if (!scan.Hold(D88_SECTOR_HEADER_SIZE)) {
            miss = FileEndAfter(record);
            return 0;
        }
        const uint8_t* header = scan.Held();
        const Verdict verdict = Judge(header, record, id);
        const int32_t dataSize = ReadLE16(header + D88_SECTOR_DATA_SIZE_OFFSET);
        const bool countsNoSectors = ReadLE16(header + D88_SECTOR_COUNT_OFFSET) == 0;
        scan.Consume(D88_SECTOR_HEADER_SIZE);
        switch (verdict) {
        case Verdict::FOUND: {
            // The data size field, not the size code, says how much is stored.
            const int32_t wanted = dataSize < maxLength ? dataSize : maxLength;
            const int32_t copied = scan.CopyOut(buffer, wanted);
            miss = copied < wanted      ? Miss::FILE_ENDS_IN_SECTOR
                   : wanted < maxLength ? Miss::SECTOR_DATA_SHORT
                                        : Miss::NONE;
            return copied;
        }
        case Verdict::ENDS_SCAN:
            // Only the first record can say that the track has no sectors;
            // a later one that says so ends a chain without the sector.
            miss = record == 0 && countsNoSectors ? Miss::TRACK_EMPTY : Miss::SECTOR_NOT_ON_TRACK;
            return 0;
        case Verdict::PASSED:
            break;
        }
        scan.Skip(dataSize);
        ++record;
    }
}

// Lists the IDs of the records of one track into `buffer`, as many whole
// entries as fit in `length` bytes; the bytes written. Counts every record
// into `recordCount` when that is not null. Sets `miss` when the file
// seems to end before the track's last record by its count.
int32_t ListIds(D88TrackScan& scan, uint8_t* buffer, int32_t length, int32_t* recordCount, Miss& miss)
{
    int32_t written = 0;
    // The listing has no test for a sector count of 0: such a record is
    // listed, and the bytes after it are taken as further records until a
    // record's own count, the buffer or the file ends the listing. A count
    // asked for goes on past a full buffer, by the same rules.
    for (int32_t record = 0;; ++record) {
        // Entry `record` needs one more ID's bytes; length - written cannot
        // overflow, since written is 0 or more and at most length.
        const bool room = length - written >= D88_SECTOR_ID_SIZE;
        if (!room && recordCount == nullptr) {
            break;  // the buffer is full, which is no miss
        }
        if (!scan.Hold(D88_SECTOR_HEADER_SIZE)) {
            miss = FileEndAfter(record);
            break;
        }
        const uint8_t* header = scan.Held();
        if (room) {
            std::memcpy(buffer + written, header + D88_SECTOR_ID_OFFSET, D88_SECTOR_ID_SIZE);
            written += D88_SECTOR_ID_SIZE;
        }
        if (recordCount != nullptr) {
            *recordCount = record + 1;
        }
        const int32_t sectorCount = ReadLE16(header + D88_SECTOR_COUNT_OFFSET);
        const int32_t dataSize = ReadLE16(header + D88_SECTOR_DATA_SIZE_OFFSET);
        scan.Consume(D88_SECTOR_HEADER_SIZE);
        // The last record by its own count ends the listing; its data need
        // not be passed.
        if (record == sectorCount - 1) {
            break;
        }
        scan.Skip(dataSize);
    }
    return written;
}

}  // namespace

Miss D88File::SeekToTrack(int32_t track, int32_t& position)
{
    // A stream that gave the file up after a failed call still tells why.
    if (!IsOpen()) {
        return GetReadError() != 0 ? Miss::READ_FAILED : Miss::TRACK_UNUSABLE;
    }
    // With no disk selected, the disk size is 0 and no track passes the
    // test of its offset below; this says so before a stale offset of 0
    // could call the track one that the image lacks.
    if (m_curDisk < 0 || track < 0 || track >= D88_MAX_TRACKS) {
        return Miss::TRACK_UNUSABLE;
    }
    const int32_t offset = m_trackOffset[track];
    // 0 marks a track that is not in the image; an offset past the disk size
    // cannot be used. An offset of 2^31 or more is negative here and would
    // point before the disk image, so it cannot be used either.
    if (offset == 0) {
        return Miss::TRACK_NOT_IN_IMAGE;
    }
    if (offset < 0 || offset > m_diskSize) {
        return Miss::TRACK_UNUSABLE;
    }
    // Both terms are at most INT32_MAX, so their sum fits in 64 bits; a sum
    // past INT32_MAX is no position this reader can hold.
    const int64_t start = static_cast<int64_t>(m_curOffset) + offset;
    // A disk's start is never negative and its usable offsets are
    // positive, so this only guards the arithmetic.
    if (start < 0) {
        return Miss::TRACK_UNUSABLE;
    }
    if (start > INT32_MAX) {
        StopAtAddressLimit(start + D88_SECTOR_HEADER_SIZE - 1);  // the first record's header
        return m_stoppedAtAddressLimit ? Miss::PAST_ADDRESS_LIMIT : Miss::FILE_ENDS_BEFORE_TRACK;
    }
    position = static_cast<int32_t>(start);
    // A seek that fails with no error noted went past the end of a device,
    // which is the end of the file.
    const uint32_t errorsBefore = m_stream->ErrorsNoted();
    if (m_stream->SeekTo(position)) {
        return Miss::NONE;
    }
    return m_stream->ErrorsNoted() != errorsBefore ? Miss::READ_FAILED : Miss::FILE_ENDS_BEFORE_TRACK;
}

template <typename Walk>
int32_t D88File::ScanTrack(int32_t track, uint8_t* buffer, int32_t length, Walk walk)
{
    m_stoppedAtAddressLimit = false;
    if (buffer == nullptr) {
        length = 0;  // no room to copy into
    }
    int32_t position = 0;
    m_lastMiss = SeekToTrack(track, position);
    if (m_lastMiss != Miss::NONE) {
        return 0;
    }
    const uint32_t errorsBefore = m_stream->ErrorsNoted();
    D88TrackScan scan(*m_stream, m_scanBlock, position);
    Miss miss = Miss::NONE;
    const int32_t result = walk(scan, buffer, length, miss);
    if (scan.NeededPastLimit() >= 0) {
        StopAtAddressLimit(scan.NeededPastLimit());
    }
    // The scan takes bytes that do not come for the end of the file; a
    // failed read, or the limit where the file goes on, is the true cause.
    if (miss != Miss::NONE && m_stream->ErrorsNoted() != errorsBefore) {
        miss = Miss::READ_FAILED;
    } else if (miss != Miss::NONE && m_stoppedAtAddressLimit) {
        miss = Miss::PAST_ADDRESS_LIMIT;
    }
    m_lastMiss = miss;
    return result;
}

int32_t D88File::ReadSector(int32_t track, int32_t c, int32_t h, int32_t r, int32_t n,
                            uint8_t* buffer, int32_t maxLength)
{
    // No bytes can be asked for fewer than none: nothing is looked for.
    if (maxLength < 0) {
        m_stoppedAtAddressLimit = false;
        m_lastMiss = Miss::NONE;
        return 0;
    }
    const SoughtId id(c, h, r, n);
    return ScanTrack(track, buffer, maxLength, [&id](D88TrackScan& scan, uint8_t* into, int32_t room, Miss& miss) {
        return FindSector(scan, id, into, room, miss);
    });
}

int32_t D88File::ReadTrackIds(int32_t track, uint8_t* buffer, int32_t length)
{
    return ListTrackIds(track, buffer, length, nullptr);
}

int32_t D88File::ReadTrackIds(int32_t track, uint8_t* buffer, int32_t length, int32_t& recordCount)
{
    return ListTrackIds(track, buffer, length, &recordCount);
}

int32_t D88File::ListTrackIds(int32_t track, uint8_t* buffer, int32_t length, int32_t* recordCount)
{
    if (recordCount != nullptr) {
        *recordCount = 0;
    }
    return ScanTrack(track, buffer, length,
                     [recordCount](D88TrackScan& scan, uint8_t* into, int32_t room, Miss& miss) {
                         return ListIds(scan, into, room, recordCount, miss);
                     });
}

void D88File::StopAtAddressLimit(int64_t position)
{
    // Whether the file holds the byte is asked only to tell the caller why
    // the scan stopped; the scan is over, and the next operation seeks
    // afresh. Where that cannot be asked, the limit is taken to have
    // decided.
    m_stoppedAtAddressLimit = m_stoppedAtAddressLimit || m_stream->HoldsByteAt(position) != 0;
}
