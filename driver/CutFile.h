// Cutting one extract: a run of sectors read through the image reader and
// written to a file of its own.
#ifndef DRIVER_CUTFILE_H
#define DRIVER_CUTFILE_H

#include <cstdint>
#include <cstdio>

#include "driver/CutTable.h"
#include "driver/RunState.h"

// Room for 80 tracks of sixteen 256-byte sectors, more than any row needs.
// Every run is read into one buffer of this size from its first byte.
constexpr int32_t CUT_BUFFER_SIZE = 0x50000;
extern uint8_t g_cutBuffer[CUT_BUFFER_SIZE];
// The output file being written; between rows the last one, already closed.
extern std::FILE* g_outFile;

// Reads skip + length bytes of the run that starts at sector ID
// (c, h, r, n) on track index `track` and writes the last `length` of them to
// the file `name`. A run that delivers nothing creates no file. A run that
// ends early still gives a file of `length` bytes, zero past what was read.
// Every row that is not extracted in full gets one line on standard error,
// and so does a name that leads to the image itself, which is never emptied
// or written. True only when the whole extract was read, written and
// closed. A run that has not noted the image it reads (TakeNoteOfTheImage)
// has it noted here first.
bool CutFile(const char* name, int32_t track, int32_t c, int32_t h, int32_t r, int32_t n,
             int32_t skip, int32_t length);

#endif  // DRIVER_CUTFILE_H
