#include "bench/BenchImages.h"

namespace d88bench {

using namespace d88test;

namespace {

// The tracks that the tool's table reads.
const int TABLE_TRACKS[] = {12, 26, 27, 28, 29, 30, 34, 35, 36, 37, 49, 50};

}  // namespace

Bytes StandardImage() { return StandardDisk(80).Build(); }

Bytes InterleavedImage() { return InterleavedDisk(80).Build(); }

Bytes AdversarialImage()
{
    constexpr int RECORDS = 65535;
    DiskImage disk;
    for (int t : TABLE_TRACKS) {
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
    Track chain;
    chain.reserve(records + 16 * (sizeof TABLE_TRACKS / sizeof TABLE_TRACKS[0]));
    for (size_t i = 0; i < records; ++i) {
        chain.push_back(Record(0xFF, 0xFF, 0xFF, 0xFF, i == 0 ? 2 : 1, Bytes(1, 0)));
    }
    for (int t : TABLE_TRACKS) {
        for (SectorRecord record : StandardTrack(t)) {
            record.sectorCount = 1;
            chain.push_back(record);
        }
    }
    DiskImage disk;
    disk.SetTrack(TABLE_TRACKS[0], chain);
    constexpr uint32_t CHAIN_START = 688;  // right behind the disk header
    for (int t : TABLE_TRACKS) {
        disk.TrackOffset(t, CHAIN_START);
    }
    return disk.Build();
}

}  // namespace d88bench
