/*
 * Builds disk images in memory, two of ordinary length and two that hide the standard sectors
 * behind records matching nothing, with sector counts rewritten so that lookups must walk past
 * that filler.
 */
#include "bench/BenchImages.h"

#include <vector>

#include "d88build/D88ImageBuilder.h"
#include "driver/CutTable.h"

namespace d88bench {

using namespace d88build;

namespace {

// The tracks that the tool's table reads.
std::vector<int> TableTracks()
{
    std::vector<int> tracks;
    ForEachTableTrack([&tracks](int32_t track) { tracks.push_back(track); });
    return tracks;
}

}  // namespace

Bytes StandardImage() { return StandardDisk(80).Build(); }

Bytes InterleavedImage() { return InterleavedDisk(80).Build(); }

Bytes AdversarialImage()
{
    constexpr int RECORDS = 65535;
    DiskImage disk;
    for (int t : TableTracks()) {
        Track track;
        track.reserve(RECORDS);
        // 65,519 filler records leave room for the sixteen wanted ones, so the last of these is
        // number 65,534, where its count ends the scan.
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
        // A scan ends at the record numbered one below its own count: record 0 claims 2, and a
        // later record claiming 1 would have to be number 0.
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
    // The chain is stored once, and every table track's offset leads to it.
    for (int t : tableTracks) {
        disk.TrackOffset(t, CHAIN_START);
    }
    return disk.Build();
}

}  // namespace d88bench
