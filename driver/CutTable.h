// The tool's extraction table: which stretches of sector data it cuts out of
// an image, and under which names.
#ifndef DRIVER_CUTTABLE_H
#define DRIVER_CUTTABLE_H

#include <cstdint>

#include "d88/D88Layout.h"

// One row of the extraction table. A row whose size is 0 ends the table.
struct CutEntry {
    char name[260];  // output file name, relative to the current directory
    int32_t track;   // track index of the first sector (cylinder * 2 + head)
    int32_t sector;  // sector number R of the first sector
    int32_t size;    // bytes in the extract
};

extern const CutEntry cutTable[6];

// The tool reads 256-byte sectors, of size code 1, numbered 1 to 16 on every
// track.
constexpr int32_t CUT_SIZE_CODE = 1;
constexpr int32_t CUT_SECTOR_SIZE = 128 << CUT_SIZE_CODE;
constexpr int32_t CUT_FIRST_SECTOR = 1;
constexpr int32_t CUT_LAST_SECTOR = 16;

// Calls `visit(track)` once for each track index that a row of the table
// reads, in ascending order: the tracks that an image needs for every
// extract to come out whole. For images made to exercise the tool.
template <typename Visit>
void ForEachTableTrack(Visit visit)
{
    bool read[D88_MAX_TRACKS] = {};
    const int32_t sectorsPerTrack = CUT_LAST_SECTOR - CUT_FIRST_SECTOR + 1;
    for (const CutEntry* row = cutTable; row->size != 0; ++row) {
        const int32_t sectors = (row->size + CUT_SECTOR_SIZE - 1) / CUT_SECTOR_SIZE;
        const int32_t lastTrack = row->track + (row->sector - CUT_FIRST_SECTOR + sectors - 1) / sectorsPerTrack;
        for (int32_t track = row->track; track <= lastTrack && track < D88_MAX_TRACKS; ++track) {
            read[track] = true;
        }
    }
    for (int32_t track = 0; track < D88_MAX_TRACKS; ++track) {
        if (read[track]) {
            visit(track);
        }
    }
}

#endif  // DRIVER_CUTTABLE_H
