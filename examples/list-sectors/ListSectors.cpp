// SPDX-License-Identifier: BSD-2-Clause
// list-sectors: for each track of the first disk of a D88 image, the track
// index and the IDs of its sector records in stored order, one line per
// track, as "track 12: 6/0/1/1 6/0/2/1 ..." (cylinder/head/record/size code).
// Tracks that are not in the image are left out.
#include <cstdio>

#include "d88/D88File.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s IMAGE.d88\n", argc > 0 ? argv[0] : "list-sectors");
        return 1;
    }
    D88File image;
    if (!image.Open(argv[1])) {
        std::fprintf(stderr, "list-sectors: %s: cannot be opened\n", argv[1]);
        return 1;
    }
    if (!image.SelectDisk(0)) {
        std::fprintf(stderr, "list-sectors: %s: no disk image in the file\n", argv[1]);
        return 1;
    }
    // Room for a full track of the largest sector count that a record can
    // state, four bytes an ID.
    static uint8_t ids[4 * 65536];
    for (int32_t track = 0; track < D88_MAX_TRACKS; ++track) {
        const int32_t listed = image.ReadTrackIds(track, ids, static_cast<int32_t>(sizeof ids));
        if (listed == 0) {
            continue;
        }
        std::printf("track %d:", static_cast<int>(track));
        for (int32_t at = 0; at + D88_SECTOR_ID_SIZE <= listed; at += D88_SECTOR_ID_SIZE) {
            std::printf(" %u/%u/%u/%u", ids[at], ids[at + 1], ids[at + 2], ids[at + 3]);
        }
        std::printf("\n");
    }
    if (image.GetReadError() != 0) {
        std::fprintf(stderr, "list-sectors: %s: read error\n", argv[1]);
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
