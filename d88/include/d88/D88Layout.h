// SPDX-License-Identifier: BSD-2-Clause
// Byte layout of a D88 file: the container of disk images, the disk header
// and the sector record header, with the two little-endian field readers.
//
// A D88 file is a run of disk images placed back to back. Each image starts
// with a fixed disk header whose disk size field says how far away the next
// image starts; the header's track offset table points at each track, and a
// track is a chain of sector records, each a fixed header and its data.
#ifndef D88_D88LAYOUT_H
#define D88_D88LAYOUT_H

#include <cstdint>

// Container limits and record sizes.
constexpr int32_t D88_MAX_DISKS = 64;           // disk images indexed in one file
constexpr int32_t D88_HEADER_SIZE = 688;        // 32 fixed bytes + 164 track entries
constexpr int32_t D88_MAX_TRACKS = 164;         // track indexes 0..163 (cylinder * 2 + head)
constexpr int32_t D88_SECTOR_HEADER_SIZE = 16;  // bytes in front of each sector's data

// Disk header fields: each one's offset from the first byte of the disk
// image, and its width in bytes.
constexpr int32_t D88_DISK_NAME_OFFSET = 0;
constexpr int32_t D88_DISK_NAME_LENGTH = 16;     // at most 16 name bytes are taken
// Bytes 16 to 26 (name terminator, reserved bytes, write protection) are not used.
constexpr int32_t D88_MEDIA_TYPE_OFFSET = 27;    // kept as it is
constexpr int32_t D88_MEDIA_TYPE_SIZE = 1;
constexpr int32_t D88_DISK_SIZE_OFFSET = 28;     // the whole image, header included
constexpr int32_t D88_DISK_SIZE_SIZE = 4;
constexpr int32_t D88_TRACK_TABLE_OFFSET = 32;   // D88_MAX_TRACKS entries
constexpr int32_t D88_TRACK_ENTRY_SIZE = 4;      // each from the image's first byte

// Sector record header fields: each one's offset from the first byte of the
// record, and its width in bytes.
constexpr int32_t D88_SECTOR_ID_OFFSET = 0;            // C, H, R, N, one byte each
constexpr int32_t D88_SECTOR_ID_SIZE = 4;
constexpr int32_t D88_SECTOR_C_OFFSET = 0;             // cylinder of the sector ID
constexpr int32_t D88_SECTOR_H_OFFSET = 1;             // head of the sector ID
constexpr int32_t D88_SECTOR_R_OFFSET = 2;             // record (sector number)
constexpr int32_t D88_SECTOR_N_OFFSET = 3;             // size code: 128 << N bytes
constexpr int32_t D88_SECTOR_COUNT_OFFSET = 4;         // records on this track
constexpr int32_t D88_SECTOR_COUNT_SIZE = 2;
// Bytes 6 to 13 (density, deleted mark, status, reserved bytes) are not used.
constexpr int32_t D88_SECTOR_DATA_SIZE_OFFSET = 14;    // data bytes that follow the header
constexpr int32_t D88_SECTOR_DATA_SIZE_SIZE = 2;

static_assert(D88_TRACK_TABLE_OFFSET + D88_MAX_TRACKS * D88_TRACK_ENTRY_SIZE == D88_HEADER_SIZE,
              "the track table ends the disk header");
static_assert(D88_SECTOR_DATA_SIZE_OFFSET + D88_SECTOR_DATA_SIZE_SIZE == D88_SECTOR_HEADER_SIZE,
              "the data size ends the record header");

// The largest size code whose sector length, 128 << N, is still a positive
// signed 32-bit count.
constexpr int32_t D88_MAX_SIZE_CODE = 23;

// The field readers live in the project's own namespace, so that a program
// that uses the reader may have functions of the same names.
namespace d88 {

// A 16-bit little-endian field at `bytes`: 0 to 65535, never negative.
// Works on any host byte order and from any address. Inline, since every
// record of every scan reads two such fields.
inline int32_t ReadLE16(const uint8_t* bytes)
{
    return static_cast<int32_t>(bytes[0] | (bytes[1] << 8));
}

// A 32-bit little-endian field at `bytes`, as a signed 32-bit value whose bit
// pattern is the four bytes in little-endian order: a top byte of 0x80 or more
// gives a negative result. Works on any host byte order and from any address.
int32_t ReadLE32(const uint8_t* bytes);

}  // namespace d88

#endif  // D88_D88LAYOUT_H
