/*
 * Holds the rows to cut; the row of size 0 ends them.
 */
#include "driver/CutTable.h"

const CutEntry cutTable[CUT_ROW_COUNT + 1] = {
    {"OP", 12, 1, 0x1000},
    {"OVER", 34, 5, 0x3200},
    {"END", 49, 10, 0x1000},
    {"DEMO1", 26, 10, 0x2a00},
    {"DEMO2", 29, 3, 0x1a00},
    {"", 0, 0, 0},
};
