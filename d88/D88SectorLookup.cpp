// Finding a sector by its ID within one track, and listing a track's IDs.
//
// A track is a chain of sector records with no index and no terminator: each
// record's header says how many data bytes follow it and how many records
// the track has. Both scans start at the track's first record every time.
#include <cstring>

#include "d88/D88File.h"

// One scan of a track's chain of records, from its first record on. The
// chain is read from the stream in blocks that grow from 512 bytes to
// 64 KiB, so that a standard track costs a few small reads and a long chain
// few large ones, and the records are taken apart in memory. The block lives on
// the stack of the one lookup that made it and is gone when that lookup
// returns: nothing is kept from one lookup to the next.
class D88TrackScan {
public:
    // The stream must stand at `position`, the track's first record.
    D88TrackScan(D88File& file, int32_t position) : m_file(file), m_position(position) {}

    // The file position of the next byte of the chain.
    int32_t Position() const { return m_position; }

    // The bytes held from the next one on, for taking whole records apart
    // in place. The end is cut where the file position 2^31 - 1 would be
    // passed, so that a record that lies wholly in front of HeldEnd() is
    // within the positions this reader holds.
    const uint8_t* Held() const { return m_block + m_begin; }
    const uint8_t* HeldEnd() const
    {
        const int32_t held = m_end - m_begin;
        const int32_t room = INT32_MAX - m_position;  // m_position is 0 to INT32_MAX
        return m_block + m_begin + (held < room ? held : room);
    }
    // Moves on to `at`, a point between Held() and HeldEnd().
    void MoveTo(const uint8_t* at)
    {
        const int32_t passed = static_cast<int32_t>(at - (m_block + m_begin));
        m_begin += passed;
        m_position += passed;
    }

    // The next record header, or null when the file ends (or fails) before a
    // whole one, or when it would lie past the last position this reader
    // holds. Valid until the next call on the scan.
    const uint8_t* NextHeader()
    {
        if (m_position > INT32_MAX - D88_SECTOR_HEADER_SIZE) {
            m_file.NoteAddressLimit();
            return nullptr;
        }
        if (m_end - m_begin < D88_SECTOR_HEADER_SIZE && !Refill(D88_SECTOR_HEADER_SIZE)) {
            return nullptr;
        }
        const uint8_t* header = m_block + m_begin;
        m_begin += D88_SECTOR_HEADER_SIZE;
        m_position += D88_SECTOR_HEADER_SIZE;
        return header;
    }

    // Passes `count` bytes of a record's data, by reading them: a data size
    // is at most 64 KiB, no more than a largest read. False when the chain
    // cannot go on behind them: the position would pass the limit, or the
    // file ends inside them, so that no header could be read behind them
    // either.
    bool Skip(int32_t count)
    {
        // Both terms are at most INT32_MAX, so the sum fits in 64 bits.
        if (static_cast<int64_t>(m_position) + count > INT32_MAX) {
            m_file.NoteAddressLimit();
            return false;
        }
        int32_t left = count;
        while (left > m_end - m_begin) {
            left -= m_end - m_begin;
            m_position += m_end - m_begin;
            m_begin = m_end = 0;
            if (!Refill(1)) {
                return false;
            }
        }
        m_begin += left;
        m_position += left;
        return true;
    }

    // Copies up to `length` bytes of a record's data into `buffer`: what the
    // block holds, then the rest straight from the stream. Returns the bytes
    // copied, fewer where the file ends.
    int32_t CopyData(uint8_t* buffer, int32_t length)
    {
        const int32_t held = m_end - m_begin;
        const int32_t fromBlock = length < held ? length : held;
        std::memcpy(buffer, m_block + m_begin, static_cast<size_t>(fromBlock));
        m_begin += fromBlock;
        m_position += fromBlock;
        if (fromBlock == length || m_atEnd) {
            return fromBlock;
        }
        return fromBlock + m_file.ReadUpTo(buffer + fromBlock, length - fromBlock);
    }

private:
    static constexpr int32_t FIRST_READ = 512;
    static constexpr int32_t LARGEST_READ = 65536;
    // A largest read behind the few bytes of a record header that a block
    // may still hold when it is refilled.
    static constexpr int32_t BLOCK_CAPACITY = LARGEST_READ + D88_SECTOR_HEADER_SIZE;

    // Moves the unread bytes to the front of the block and reads behind them
    // until at least `needed` bytes are held. False when the file ends first.
    //
    // The reads grow with what the scan has read so far: 512 bytes, 512
    // bytes, 1 KiB, 2 KiB and so on to 32 KiB, then 64 KiB each. A lookup
    // near the start of a track copies little, and a long track is read in
    // blocks that, from 64 KiB on, line up with the stream's own buffer of
    // that size as the C library fills it behind a seek; it can then read
    // them straight into the block rather than through its buffer. Where it
    // cannot, only the cost differs.
    bool Refill(int32_t needed)
    {
        const int32_t held = m_end - m_begin;
        std::memmove(m_block, m_block + m_begin, static_cast<size_t>(held));
        m_begin = 0;
        m_end = held;
        while (m_end < needed && !m_atEnd) {
            const int32_t want = m_read < FIRST_READ ? FIRST_READ : m_read < LARGEST_READ ? m_read : LARGEST_READ;
            const int32_t got = m_file.ReadUpTo(m_block + m_end, want);
            m_end += got;
            // Counted only up to the largest read, so it cannot overflow.
            m_read = m_read < LARGEST_READ ? m_read + got : LARGEST_READ;
            m_atEnd = got < want;
        }
        return m_end >= needed;
    }

    D88File& m_file;
    int32_t m_position;  // file position of m_block[m_begin]
    int32_t m_begin = 0;  // the unread bytes are m_block[m_begin] to m_block[m_end - 1]
    int32_t m_end = 0;
    int32_t m_read = 0;  // bytes read by this scan, up to LARGEST_READ
    bool m_atEnd = false;  // the stream has delivered all that it will
    uint8_t m_block[BLOCK_CAPACITY];
};

namespace {

// Whether the record at `header` carries the ID sought. An ID with a part
// outside 0 to 255 (`idIsBytes` false) is carried by no record. Without a
// branch, so that it can take part in the side-by-side test below.
inline bool IsSought(const uint8_t* header, bool idIsBytes, const uint8_t* id)
{
    return idIsBytes & (std::memcmp(header + D88_SECTOR_ID_OFFSET, id, D88_SECTOR_ID_SIZE) == 0);
}

// 1 when the record at `header`, number `record` of its track, is passed by
// a sector lookup and holds `dataSize` bytes of data, else 0. Every test is
// made without a branch, and the results of four records are combined by a
// bitwise and, so that four records can be tested side by side.
inline unsigned PassesAlike(const uint8_t* header, size_t dataSize, int32_t record, bool idIsBytes,
                            const uint8_t* id)
{
    const int32_t sectorCount = ReadLE16(header + D88_SECTOR_COUNT_OFFSET);
    const bool sought = IsSought(header, idIsBytes, id);
    const bool passes = (sectorCount != 0) & !sought &
                        (static_cast<size_t>(ReadLE16(header + D88_SECTOR_DATA_SIZE_OFFSET)) == dataSize) &
                        (record != sectorCount - 1);
    return passes ? 1u : 0u;
}

}  // namespace

bool D88File::SeekToTrack(int32_t track, int32_t& position)
{
    if (m_file == nullptr) {
        return false;  // no file is open
    }
    // There are no tracks outside the table.
    if (track < 0 || track >= D88_MAX_TRACKS) {
        return false;
    }
    const int32_t offset = m_trackOffset[track];
    // 0 marks a track that is not in the image; an offset past the disk size
    // counts the same. An offset of 2^31 or more is negative here and would
    // point before the disk image, so it cannot be used either.
    if (offset <= 0 || offset > m_diskSize) {
        return false;
    }
    // Both terms are at most INT32_MAX, so their sum fits in 64 bits; a sum
    // past INT32_MAX is no position this reader can hold.
    const int64_t start = static_cast<int64_t>(m_curOffset) + offset;
    // A disk's start is never negative and its usable offsets are
    // positive, so this only guards the arithmetic.
    if (start < 0) {
        return false;
    }
    if (start > INT32_MAX) {
        NoteAddressLimit();
        return false;
    }
    position = static_cast<int32_t>(start);
    return SeekTo(position);
}

int32_t D88File::ReadSector(int32_t track, int32_t c, int32_t h, int32_t r, int32_t n,
                            uint8_t* buffer, int32_t maxLength)
{
    m_stoppedAtAddressLimit = false;
    // No bytes can be asked for fewer than none.
    if (maxLength < 0) {
        return 0;
    }
    int32_t position = 0;
    if (!SeekToTrack(track, position)) {
        return 0;
    }
    // The record's ID bytes are compared with the ID sought as whole numbers;
    // an ID outside 0 to 255 matches no record, but the scan still runs its
    // course.
    const bool idIsBytes = c >= 0 && c <= 255 && h >= 0 && h <= 255 && r >= 0 && r <= 255 &&
                           n >= 0 && n <= 255;
    const uint8_t id[D88_SECTOR_ID_SIZE] = {static_cast<uint8_t>(c), static_cast<uint8_t>(h),
                                            static_cast<uint8_t>(r), static_cast<uint8_t>(n)};

    D88TrackScan scan(*this, position);
    // Every record moves the position on by at least its 16-byte header and
    // the position stays below 2^31, so the record number cannot overflow.
    int32_t record = 0;
    for (;;) {
        // The records that lie wholly in the block are taken apart in place,
        // with nothing to keep up per record but the pointer; this is where
        // a long track spends its time.
        const uint8_t* at = scan.Held();
        const uint8_t* const end = scan.HeldEnd();
        // The data size of the last record passed here (none yet: SIZE_MAX,
        // which no 16-bit size equals), and whether the one before it had
        // the same.
        size_t lastSize = SIZE_MAX;
        bool inRun = false;
        for (;;) {
            // Each record's place depends on the size of the one before it,
            // so one by one the scan waits for every size it loads. Where
            // records come alike (all of a standard track, and most of a
            // long crafted one), four are tested side by side on the guess
            // that they have the same size as the last two; if any of them
            // differs or ends the scan, they are taken one by one below.
            if (inRun) {
                const size_t stride = D88_SECTOR_HEADER_SIZE + lastSize;
                if (static_cast<size_t>(end - at) >= 4 * stride) {
                    const uint8_t* const r0 = at;
                    const uint8_t* const r1 = r0 + stride;
                    const uint8_t* const r2 = r1 + stride;
                    const uint8_t* const r3 = r2 + stride;
                    const unsigned allPass = PassesAlike(r0, lastSize, record, idIsBytes, id) &
                                             PassesAlike(r1, lastSize, record + 1, idIsBytes, id) &
                                             PassesAlike(r2, lastSize, record + 2, idIsBytes, id) &
                                             PassesAlike(r3, lastSize, record + 3, idIsBytes, id);
                    if (allPass != 0) {
                        at = r3 + stride;
                        record += 4;
                        continue;
                    }
                }
            }
            if (end - at < D88_SECTOR_HEADER_SIZE) {
                break;
            }
            const int32_t sectorCount = ReadLE16(at + D88_SECTOR_COUNT_OFFSET);
            if (sectorCount == 0 || IsSought(at, idIsBytes, id)) {
                break;  // the scan ends at this record: below
            }
            // Unsigned and of pointer width, so that the step to the next
            // record, on which every later record waits, is one addition.
            const size_t dataSize = static_cast<size_t>(ReadLE16(at + D88_SECTOR_DATA_SIZE_OFFSET));
            if (dataSize > static_cast<size_t>(end - at) - D88_SECTOR_HEADER_SIZE) {
                break;  // its data runs on past the block: below
            }
            at += D88_SECTOR_HEADER_SIZE + dataSize;
            if (record == sectorCount - 1) {
                return 0;
            }
            ++record;
            inRun = dataSize == lastSize;
            lastSize = dataSize;
        }
        scan.MoveTo(at);

        // One record, whatever the block holds of it.
        const uint8_t* header = scan.NextHeader();
        if (header == nullptr) {
            return 0;
        }
        const int32_t sectorCount = ReadLE16(header + D88_SECTOR_COUNT_OFFSET);
        const int32_t dataSize = ReadLE16(header + D88_SECTOR_DATA_SIZE_OFFSET);
        // A record that claims the track has no sectors ends the scan, even
        // when it carries the very ID sought.
        if (sectorCount == 0) {
            return 0;
        }
        if (IsSought(header, idIsBytes, id)) {
            // The data size field, not the size code, says how much is stored.
            int32_t length = dataSize < maxLength ? dataSize : maxLength;
            if (length > INT32_MAX - scan.Position()) {
                length = INT32_MAX - scan.Position();
                NoteAddressLimit();
            }
            return scan.CopyData(buffer, length);
        }
        if (!scan.Skip(dataSize)) {
            return 0;
        }
        if (record == sectorCount - 1) {
            return 0;
        }
        ++record;
    }
}

int32_t D88File::ReadTrackIds(int32_t track, uint8_t* buffer, int32_t length)
{
    m_stoppedAtAddressLimit = false;
    int32_t position = 0;
    if (!SeekToTrack(track, position)) {
        return 0;
    }

    D88TrackScan scan(*this, position);
    int32_t written = 0;
    // The listing has no test for a sector count of 0: such a record is
    // listed, and the bytes after it are taken as further records until a
    // record's own count, the buffer or the file ends the listing.
    for (int32_t record = 0;; ++record) {
        // Entry `record` needs one more ID's bytes; length - written cannot
        // overflow, since written is 0 or more and at most length.
        if (length - written < D88_SECTOR_ID_SIZE) {
            break;
        }
        const uint8_t* header = scan.NextHeader();
        if (header == nullptr) {
            break;
        }
        std::memcpy(buffer + written, header + D88_SECTOR_ID_OFFSET, D88_SECTOR_ID_SIZE);
        written += D88_SECTOR_ID_SIZE;
        const int32_t sectorCount = ReadLE16(header + D88_SECTOR_COUNT_OFFSET);
        const int32_t dataSize = ReadLE16(header + D88_SECTOR_DATA_SIZE_OFFSET);
        if (!scan.Skip(dataSize)) {
            break;
        }
        if (record == sectorCount - 1) {
            break;
        }
    }
    return written;
}
