// SPDX-License-Identifier: BSD-2-Clause
#include "d88build/DiskImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace d88build {

namespace {

// The builder knows the format from its own constants, not from the
// reader's layout header, on purpose: an image made here is a second,
// independent statement of the format, so a wrong offset in the reader
// shows up as a test failure instead of being shared by both sides.
constexpr size_t HEADER_SIZE = 688;
constexpr size_t RECORD_HEADER_SIZE = 16;

// Overwrites two bytes that `out` must already hold, low byte first: 0x1234 becomes 34 12. Bits
// above the lower 16 are dropped.
void PutLE16(Bytes& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLE32(Bytes& out, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Counts the data bytes really held, not `storedDataSize`, so that DataOffset stays right for a
// record whose header states another size.
size_t RecordLength(const SectorRecord& record)
{
    return RECORD_HEADER_SIZE + record.data.size();
}

// The header's data size comes from `storedDataSize` when that is set, so a header can disagree
// with the data behind it; the data is appended whole either way. Without it the real size is cut
// to 16 bits, so 65536 bytes would be stored as 0.
void AppendRecord(Bytes& out, const SectorRecord& record)
{
    const size_t at = out.size();
    out.resize(at + RECORD_HEADER_SIZE, 0);
    out[at + 0] = record.c;
    out[at + 1] = record.h;
    out[at + 2] = record.r;
    out[at + 3] = record.n;
    PutLE16(out, at + 4, record.sectorCount);
    out[at + 6] = record.density;
    out[at + 7] = record.deleted;
    out[at + 8] = record.status;
    // Bytes 9 to 13 are reserved and stay zero.
    PutLE16(out, at + 14, record.storedDataSize.value_or(static_cast<uint16_t>(record.data.size())));
    out.insert(out.end(), record.data.begin(), record.data.end());
}

}  // namespace

SectorRecord Record(uint8_t c, uint8_t h, uint8_t r, uint8_t n, uint16_t count, Bytes data)
{
    SectorRecord record;
    record.c = c;
    record.h = h;
    record.r = r;
    record.n = n;
    record.sectorCount = count;
    record.data = std::move(data);
    return record;
}

DiskImage& DiskImage::Name(const std::string& bytes)
{
    // Cleared first, so that a shorter name leaves no bytes of an earlier one. Byte 16 of the
    // image is set apart from this, by NameTerminator.
    std::fill(std::begin(m_name), std::end(m_name), 0);
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), 16), m_name);
    return *this;
}

DiskImage& DiskImage::NameTerminator(uint8_t value)
{
    m_nameTerminator = value;
    return *this;
}

DiskImage& DiskImage::Reserved(uint8_t fill)
{
    m_reserved = fill;
    return *this;
}

DiskImage& DiskImage::WriteProtect(uint8_t value)
{
    m_writeProtect = value;
    return *this;
}

DiskImage& DiskImage::MediaType(uint8_t value)
{
    m_mediaType = value;
    return *this;
}

DiskImage& DiskImage::DiskSize(uint32_t raw)
{
    m_diskSize = raw;
    return *this;
}

DiskImage& DiskImage::SetTrack(int index, Track track)
{
    m_tracks[index] = std::move(track);
    return *this;
}

DiskImage& DiskImage::RemoveTrack(int index)
{
    m_tracks.erase(index);
    return *this;
}

// Build writes `raw` over the entry that it worked out, without moving any record. The entry
// outlives RemoveTrack and needs no track at `index`.
DiskImage& DiskImage::TrackOffset(int index, uint32_t raw)
{
    m_trackOffsets[index] = raw;
    return *this;
}

// Header fields go in first, then the tracks in the order of `m_tracks`, and last the values that
// depend on the finished image or replace computed ones.
Bytes DiskImage::Build() const
{
    Bytes out(HEADER_SIZE, 0);
    std::copy(std::begin(m_name), std::end(m_name), out.begin());  // 0..15: name
    out[16] = m_nameTerminator;                                     // 16: terminator
    std::fill(out.begin() + 17, out.begin() + 26, m_reserved);      // 17..25: reserved
    out[26] = m_writeProtect;                                       // 26: write protect
    out[27] = m_mediaType;                                          // 27: media type
    for (const auto& [index, track] : m_tracks) {
        // 32 + 4 * t: where track t starts, from the image's first byte.
        if (index >= 0 && index < 164) {
            // Must come before the track's records are appended, while the size of `out` is still
            // the track's start: 688 for the first one. A track with an index outside the table
            // still has its records stored, but no entry points at them.
            PutLE32(out, 32 + 4 * static_cast<size_t>(index), static_cast<uint32_t>(out.size()));
        }
        for (const SectorRecord& record : track) {
            AppendRecord(out, record);
        }
    }
    for (const auto& [index, raw] : m_trackOffsets) {
        PutLE32(out, 32 + 4 * static_cast<size_t>(index), raw);
    }
    // 28: the disk size, the whole image with its header.
    PutLE32(out, 28, m_diskSize.value_or(static_cast<uint32_t>(out.size())));
    return out;
}

// Retraces the layout that Build makes, so both must walk the tracks alike. With 256-byte sectors,
// record 0 of the first track has its data at 688 + 16 = 704 and record 1 at 704 + 272 = 976.
// Offsets set by TrackOffset play no part.
size_t DiskImage::DataOffset(int index, size_t record) const
{
    size_t at = HEADER_SIZE;
    for (const auto& [i, track] : m_tracks) {
        for (size_t k = 0; k < track.size(); ++k) {
            if (i == index && k == record) {
                return at + RECORD_HEADER_SIZE;
            }
            at += RecordLength(track[k]);
        }
    }
    std::fprintf(stderr, "DataOffset: track %d has no record %zu\n", index, record);
    std::abort();
}

Bytes LabelledSectorData(int track, int r, size_t size)
{
    Bytes data(size);
    // Room for any int, though a track below 1000 and a sector below 100
    // give the 16 bytes of a line exactly.
    char line[40];
    for (size_t i = 0; i < size; i += 16) {
        std::snprintf(line, sizeof line, "trk%03d sec%02d +%x\n", track, r,
                      static_cast<unsigned>((i / 16) % 16));
        // The last line is cut to fit: a size of 20 takes 4 bytes of the second.
        std::copy_n(line, std::min<size_t>(16, size - i), data.begin() + static_cast<long>(i));
    }
    return data;
}

Track StandardTrack(int track, int count)
{
    Track records;
    for (int r = 1; r <= count; ++r) {
        // Track 5 gives cylinder 2, head 1. Size code 1 stands for 256 bytes, and every record
        // carries the track's full count.
        records.push_back(Record(static_cast<uint8_t>(track / 2), static_cast<uint8_t>(track % 2),
                                 static_cast<uint8_t>(r), 1, static_cast<uint16_t>(count),
                                 LabelledSectorData(track, r)));
    }
    return records;
}

DiskImage StandardDisk(int tracks)
{
    DiskImage disk;
    disk.Name("SAMPLE DISK").MediaType(0x00);
    for (int t = 0; t < tracks; ++t) {
        disk.SetTrack(t, StandardTrack(t));
    }
    return disk;
}

Track Interleaved(const Track& track)
{
    Track interleaved;
    // Even positions first, then odd ones: sectors 1 2 3 4 5 are stored as 1 3 5 2 4. Only the
    // order changes; each record keeps its ID and count.
    for (size_t start : {0u, 1u}) {
        for (size_t i = start; i < track.size(); i += 2) {
            interleaved.push_back(track[i]);
        }
    }
    return interleaved;
}

DiskImage InterleavedDisk(int tracks)
{
    DiskImage disk = StandardDisk(tracks);
    for (int t = 0; t < tracks; ++t) {
        disk.SetTrack(t, Interleaved(disk.TrackAt(t)));
    }
    return disk;
}

}  // namespace d88build
