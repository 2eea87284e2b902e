// Finding a sector by its ID within one track, and listing a track's IDs.
//
// A track is a chain of sector records with no index and no terminator: each
// record's header says how many data bytes follow it and how many records
// the track has. Both scans start at the track's first record every time.
#include <cstring>

#include "d88/D88File.h"

namespace {

// Skips of at most this many bytes are made by reading the bytes: the stream
// usually holds them already, and a seek would cost a system call per record.
constexpr int32_t SHORT_SKIP_LIMIT = 1024;

}  // namespace

bool D88File::SeekToTrack(int32_t track, int32_t& position)
{
    if (m_file == nullptr) {
        return false;
    }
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

bool D88File::SkipForward(int32_t& position, int32_t count)
{
    // position and count are both 0 to INT32_MAX, so the sum fits in 64 bits.
    const int64_t target = static_cast<int64_t>(position) + count;
    if (target > INT32_MAX) {
        NoteAddressLimit();
        return false;
    }
    if (count <= SHORT_SKIP_LIMIT) {
        // Reading lands on the same position as seeking. Where the file ends
        // inside the skipped bytes, the next header could not be read after a
        // seek either, so giving up here changes no result.
        uint8_t scratch[SHORT_SKIP_LIMIT];
        if (count > 0 && !ReadExactly(scratch, count)) {
            return false;
        }
    } else if (!SeekForward(count)) {
        return false;
    }
    position = static_cast<int32_t>(target);
    return true;
}

bool D88File::ReadRecordHeader(int32_t& position, uint8_t* header)
{
    if (position > INT32_MAX - D88_SECTOR_HEADER_SIZE) {
        NoteAddressLimit();
        return false;
    }
    if (!ReadExactly(header, D88_SECTOR_HEADER_SIZE)) {
        return false;
    }
    position += D88_SECTOR_HEADER_SIZE;
    return true;
}

int32_t D88File::ReadSector(int32_t track, int32_t c, int32_t h, int32_t r, int32_t n,
                            uint8_t* buffer, int32_t maxLength)
{
    m_stoppedAtAddressLimit = false;
    if (maxLength < 0) {
        return 0;
    }
    int32_t position = 0;
    if (!SeekToTrack(track, position)) {
        return 0;
    }

    uint8_t header[D88_SECTOR_HEADER_SIZE];
    // Every record moves the position on by at least its 16-byte header and
    // the position stays below 2^31, so the record number cannot overflow.
    for (int32_t record = 0;; ++record) {
        if (!ReadRecordHeader(position, header)) {
            return 0;
        }
        const int32_t sectorCount = ReadLE16(header + D88_SECTOR_COUNT_OFFSET);
        const int32_t dataSize = ReadLE16(header + D88_SECTOR_DATA_SIZE_OFFSET);
        // A record that claims the track has no sectors ends the scan, even
        // when it carries the very ID sought.
        if (sectorCount == 0) {
            return 0;
        }
        if (header[D88_SECTOR_C_OFFSET] == c && header[D88_SECTOR_H_OFFSET] == h &&
            header[D88_SECTOR_R_OFFSET] == r && header[D88_SECTOR_N_OFFSET] == n) {
            // The data size field, not the size code, says how much is stored.
            int32_t length = dataSize < maxLength ? dataSize : maxLength;
            if (length > INT32_MAX - position) {
                length = INT32_MAX - position;
                NoteAddressLimit();
            }
            return ReadUpTo(buffer, length);
        }
        if (!SkipForward(position, dataSize)) {
            return 0;
        }
        if (record == sectorCount - 1) {
            return 0;
        }
    }
}

int32_t D88File::ReadTrackIds(int32_t track, uint8_t* buffer, int32_t length)
{
    m_stoppedAtAddressLimit = false;
    int32_t position = 0;
    if (!SeekToTrack(track, position)) {
        return 0;
    }

    uint8_t header[D88_SECTOR_HEADER_SIZE];
    int32_t written = 0;
    // The listing has no test for a sector count of 0: such a record is
    // listed, and the bytes after it are taken as further records until a
    // record's own count, the buffer or the file ends the listing.
    for (int32_t record = 0;; ++record) {
        // Entry `record` needs 4 more bytes; length - written cannot overflow.
        if (length - written < 4) {
            break;
        }
        if (!ReadRecordHeader(position, header)) {
            break;
        }
        std::memcpy(buffer + written, header + D88_SECTOR_C_OFFSET, 4);
        written += 4;
        const int32_t sectorCount = ReadLE16(header + D88_SECTOR_COUNT_OFFSET);
        const int32_t dataSize = ReadLE16(header + D88_SECTOR_DATA_SIZE_OFFSET);
        if (!SkipForward(position, dataSize)) {
            break;
        }
        if (record == sectorCount - 1) {
            break;
        }
    }
    return written;
}
