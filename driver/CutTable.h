// SPDX-License-Identifier: BSD-2-Clause
// The tool's extraction table: which stretches of sector data it cuts out of
// an image, and under which names.
#ifndef DRIVER_CUTTABLE_H
#define DRIVER_CUTTABLE_H

#include <cstdint>

// One row of the extraction table. A row whose size is 0 ends the table.
struct CutEntry {
    char name[260];  // output file name, relative to the current directory
    int32_t track;   // track index of the first sector (cylinder * 2 + head)
    int32_t sector;  // sector number R of the first sector
    int32_t size;    // bytes in the extract
};

// The number of extracts that the tool cuts: the rows before the end row.
constexpr int32_t CUT_ROW_COUNT = 5;

inline constexpr CutEntry cutTable[CUT_ROW_COUNT + 1] = {
    {"OP", 12, 1, 0x1000},
    {"OVER", 34, 5, 0x3200},
    {"END", 49, 10, 0x1000},
    {"DEMO1", 26, 10, 0x2a00},
    {"DEMO2", 29, 3, 0x1a00},
    {"", 0, 0, 0},
};

// The tool reads 256-byte sectors, of size code 1, numbered 1 to 16 on every
// track.
constexpr int32_t CUT_SIZE_CODE = 1;
constexpr int32_t CUT_SECTOR_SIZE = 128 << CUT_SIZE_CODE;
constexpr int32_t CUT_FIRST_SECTOR = 1;
constexpr int32_t CUT_LAST_SECTOR = 16;

#endif  // DRIVER_CUTTABLE_H
