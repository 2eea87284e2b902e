// SPDX-License-Identifier: BSD-2-Clause
// What runs of 256-byte sectors over standard tracks read: the reference
// against which the reader's runs and the tool's extracts are compared.
#ifndef TESTS_MODEL_EXPECTEDRUNS_H
#define TESTS_MODEL_EXPECTEDRUNS_H

#include <cstddef>

#include "d88build/DiskImage.h"

namespace d88test {

// The tests compose their images with the builder.
using d88build::Bytes;
using d88build::Concat;
using d88build::DiskImage;
using d88build::Filled;
using d88build::Interleaved;
using d88build::InterleavedDisk;
using d88build::LabelledSectorData;
using d88build::Record;
using d88build::SectorRecord;
using d88build::StandardDisk;
using d88build::StandardTrack;
using d88build::Track;

// Moves (track, r) on to the next sector of a run over standard tracks:
// after sector 16 comes sector 1 of the next track index.
void StepToNextSector(int& track, int& r);

// The bytes that a run of 256-byte sectors, R 1 to 16 on every track, would
// read from standard tracks, starting at (track, r).
Bytes LabelledRun(int track, int r, size_t length);

}  // namespace d88test

#endif  // TESTS_MODEL_EXPECTEDRUNS_H
