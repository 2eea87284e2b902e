// Cutting one extract: a run of sectors read through the run's reader and
// written to a file of its own.
#ifndef DRIVER_CUTFILE_H
#define DRIVER_CUTFILE_H

#include <cstdint>

#include "driver/CutRun.h"

// Room for 80 tracks of sixteen 256-byte sectors, more than any row needs.
// Every run is read into one buffer of this size from its first byte.
constexpr int32_t CUT_BUFFER_SIZE = 0x50000;
extern uint8_t g_cutBuffer[CUT_BUFFER_SIZE];

// The first sector of a run: its track index and its sector ID.
struct RunStart {
    int32_t track;
    int32_t c;
    int32_t h;
    int32_t r;
    int32_t n;
};

// Reads skip + length bytes of the run that starts at `start` and writes
// the last `length` of them to the file `name`. A run that delivers
// nothing creates no file. A run that ends early still gives a file of
// `length` bytes, zero past what was read. A name that leads to the image,
// to a file that a standard stream writes to or to an output written
// earlier in the run is never emptied or written. Every row that is not
// extracted in full gets one line on standard error. Returns what became
// of the row, which is also noted in the run's outcome; WRITTEN only when
// the whole extract was read, written and closed.
ExtractOutcome CutFile(CutRun& run, const char* name, const RunStart& start, int32_t skip, int32_t length);

#endif  // DRIVER_CUTFILE_H
