// SPDX-License-Identifier: BSD-2-Clause
#include "images/MadeImages.h"

#include "d88/D88Layout.h"
#include "d88build/DiskImage.h"
#include "driver/CutTable.h"

namespace d88images {

using d88build::DiskImage;
using d88build::Record;
using d88build::SectorRecord;
using d88build::StandardTrack;
using d88build::Track;

std::vector<int> TableTracks()
{
    // Each row reads its sectors from its first track on, sixteen to a
    // track; a track past the last of the table holds none of them.
    bool read[D88_MAX_TRACKS] = {};
    const int32_t sectorsPerTrack = CUT_LAST_SECTOR - CUT_FIRST_SECTOR + 1;
    for (const CutEntry* row = cutTable; row->size != 0; ++row) {
        const int32_t sectors = (row->size + CUT_SECTOR_SIZE - 1) / CUT_SECTOR_SIZE;
        const int32_t lastTrack = row->track + (row->sector - CUT_FIRST_SECTOR + sectors - 1) / sectorsPerTrack;
        for (int32_t track = row->track; track <= lastTrack && track < D88_MAX_TRACKS; ++track) {
            read[track] = true;
        }
    }
    std::vector<int> tracks;
    for (int32_t track = 0; track < D88_MAX_TRACKS; ++track) {
        if (read[track]) {
            tracks.push_back(track);
        }
    }
    return tracks;
}

Bytes StandardImage() { return d88build::StandardDisk(80).Build(); }

Bytes StandardImageWithout(int track)
{
    DiskImage disk = d88build::StandardDisk(80);
    disk.RemoveTrack(track);
    return disk.Build();
}

Bytes InterleavedImage() { return d88build::InterleavedDisk(80).Build(); }

Bytes DecoyImage()
{
    DiskImage disk = d88build::StandardDisk(D88_MAX_TRACKS);
    const size_t length = disk.Build().size();
    disk.DiskSize(static_cast<uint32_t>(length + 100));
    return disk.Build();
}

Bytes AdversarialImage()
{
    constexpr int RECORDS = 65535;
    DiskImage disk;
    for (int t : TableTracks()) {
        Track track;
        track.reserve(RECORDS);
        for (int i = 0; i < RECORDS - 16; ++i) {
            track.push_back(Record(0xFF, 0xFF, 0xFF, 0xFF, RECORDS, Bytes(static_cast<size_t>(i % 4), 0)));
        }
        for (SectorRecord record : StandardTrack(t)) {
            record.sectorCount = RECORDS;
            track.push_back(record);
        }
        disk.SetTrack(t, track);
    }
    return disk.Build();
}

Bytes CraftedChainImage(size_t megabytes)
{
    constexpr size_t RECORD_LENGTH = 16 + 1;
    const size_t records = megabytes * 1024 * 1024 / RECORD_LENGTH;
    const std::vector<int> tableTracks = TableTracks();
    Track chain;
    chain.reserve(records + 16 * tableTracks.size());
    for (size_t i = 0; i < records; ++i) {
        chain.push_back(Record(0xFF, 0xFF, 0xFF, 0xFF, i == 0 ? 2 : 1, Bytes(1, 0)));
    }
    for (int t : tableTracks) {
        for (SectorRecord record : StandardTrack(t)) {
            record.sectorCount = 1;
            chain.push_back(record);
        }
    }
    DiskImage disk;
    disk.SetTrack(tableTracks.front(), chain);
    constexpr uint32_t CHAIN_START = 688;  // right behind the disk header
    for (int t : tableTracks) {
        disk.TrackOffset(t, CHAIN_START);
    }
    return disk.Build();
}

std::vector<Seed> SeedImages()
{
    // The tracks that the tool's table reads, and nothing else.
    DiskImage tableTracks;
    tableTracks.Name("seed");
    for (int t : TableTracks()) {
        tableTracks.SetTrack(t, StandardTrack(t));
    }
    std::vector<Seed> seeds;
    const Bytes good = tableTracks.Build();
    seeds.push_back({"good.d88", good});

    DiskImage shuffled = tableTracks;
    for (int t : TableTracks()) {
        shuffled.SetTrack(t, d88build::Interleaved(shuffled.TrackAt(t)));
    }
    seeds.push_back({"shuffled.d88", shuffled.Build()});

    std::vector<Bytes> disks;
    for (int k = 0; k < 3; ++k) {
        DiskImage small;
        small.Name("disk " + std::to_string(k)).MediaType(static_cast<uint8_t>(0x10 * k));
        small.SetTrack(0, StandardTrack(0, 4)).SetTrack(1, StandardTrack(1, 4));
        disks.push_back(small.Build());
    }
    seeds.push_back({"multi-disk.d88", d88build::Concat(disks)});

    // Cut inside the run of the second extract.
    seeds.push_back({"truncated.d88", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3))});

    // Records that bend the rules: a count of 0, a lying data size, odd
    // sizes, a wrong size code, and track offsets that point nowhere.
    DiskImage odd;
    Track track = StandardTrack(12, 6);
    track[1].sectorCount = 0;
    track[2].storedDataSize = 8;
    track[3].data.resize(100);
    track[4].n = 3;
    track[5].data.resize(512);
    odd.SetTrack(12, track).SetTrack(13, StandardTrack(13, 2));
    odd.TrackOffset(14, 0x80000000u).TrackOffset(15, 0xFFFFFFF0u).TrackOffset(16, 1);
    seeds.push_back({"odd-records.d88", odd.Build()});

    // Track 12 starts with a record of no data bytes and, behind it, one of
    // 481, a length that no size code gives: the first extract stops at its
    // first sector, and a lookup further on steps over both by their data
    // sizes.
    DiskImage uneven = tableTracks;
    uneven.TrackAt(12)[0].data.clear();
    uneven.TrackAt(12)[1].data = d88build::LabelledSectorData(12, 2, 481);
    seeds.push_back({"empty-then-481-bytes.d88", uneven.Build()});

    seeds.push_back(
        {"zero-disk-size.d88", DiskImage().Name("zero").DiskSize(0).SetTrack(0, StandardTrack(0, 2)).Build()});
    seeds.push_back({"short-header.d88", Bytes(687, 0)});
    return seeds;
}

}  // namespace d88images
