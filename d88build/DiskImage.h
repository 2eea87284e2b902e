// SPDX-License-Identifier: BSD-2-Clause
// Composes D88 images in memory, field by field: the tests' fixtures, the
// sample image, the fuzz seeds and the benchmark images all come from here.
//
// A disk is its header fields and a set of tracks; a track is a list of
// sector records, each of whose header fields can be set to any value,
// including ones that disagree with the record's place or with its data.
// Tracks are laid out after the header in ascending track index, records in
// list order, unless a test overrides the stored offsets or sizes.
#ifndef D88BUILD_DISKIMAGE_H
#define D88BUILD_DISKIMAGE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "d88build/Bytes.h"

namespace d88build {

// One sector record: a 16-byte header and its data.
struct SectorRecord {
    uint8_t c = 0;                 // cylinder of the sector ID
    uint8_t h = 0;                 // head of the sector ID
    uint8_t r = 1;                 // record (sector number) of the sector ID
    uint8_t n = 1;                 // size code of the sector ID
    uint16_t sectorCount = 16;     // the track's sector count, as this record states it
    uint8_t density = 0;           // unused by the reader
    uint8_t deleted = 0;           // unused by the reader
    uint8_t status = 0;            // unused by the reader
    Bytes data;                    // the bytes stored behind the header
    // The data size field; when unset it is data.size(). Setting it to
    // another value makes the record lie about where the next one starts.
    std::optional<uint16_t> storedDataSize;
};

using Track = std::vector<SectorRecord>;

// A sector record with the given ID, sector count and data.
SectorRecord Record(uint8_t c, uint8_t h, uint8_t r, uint8_t n, uint16_t count, Bytes data);

class DiskImage {
public:
    // Raw bytes of the 16-byte name field; longer input is cut to 16.
    DiskImage& Name(const std::string& bytes);
    // Byte 16, just behind the name field, normally its terminator.
    DiskImage& NameTerminator(uint8_t value);
    // Bytes 17 to 25, reserved.
    DiskImage& Reserved(uint8_t fill);
    DiskImage& WriteProtect(uint8_t value);
    DiskImage& MediaType(uint8_t value);
    // Stores `raw` as the disk size instead of the image's real length.
    DiskImage& DiskSize(uint32_t raw);
    // Places `track` at track index `index`, replacing any earlier one.
    DiskImage& SetTrack(int index, Track track);
    DiskImage& RemoveTrack(int index);
    // Stores `raw` in the track table at `index` instead of the real offset.
    DiskImage& TrackOffset(int index, uint32_t raw);

    Track& TrackAt(int index) { return m_tracks.at(index); }

    Bytes Build() const;
    // Offset, from the image's first byte, of the data of record `record` of
    // track `index` as laid out by Build().
    size_t DataOffset(int index, size_t record) const;

private:
    uint8_t m_name[16] = {};
    uint8_t m_nameTerminator = 0;
    uint8_t m_reserved = 0;
    uint8_t m_writeProtect = 0;
    uint8_t m_mediaType = 0;
    std::optional<uint32_t> m_diskSize;
    std::map<int, Track> m_tracks;
    std::map<int, uint32_t> m_trackOffsets;
};

// Sector contents that say where they come from: sixteen 16-byte lines
// "trk012 sec01 +0\n" to "trk012 sec01 +f\n", cut or repeated to `size`.
Bytes LabelledSectorData(int track, int r, size_t size = 256);

// A track of `count` 256-byte sectors, R 1 to count in order, with the ID
// (track / 2, track % 2, R, 1) and labelled contents.
Track StandardTrack(int track, int count = 16);

// A disk whose tracks 0 to tracks - 1 are all standard tracks.
DiskImage StandardDisk(int tracks = 80);

// The same records stored interleaved: those at even places first, then
// those at odd places (for sixteen sectors: 1, 3, ..., 15, 2, 4, ..., 16).
Track Interleaved(const Track& track);
// A standard disk of `tracks` tracks with every track interleaved.
DiskImage InterleavedDisk(int tracks = 80);

}  // namespace d88build

#endif  // D88BUILD_DISKIMAGE_H
