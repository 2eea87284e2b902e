// The images that the benchmark and the whole-process script time, all made
// by the image builder.
#ifndef BENCH_BENCHIMAGES_H
#define BENCH_BENCHIMAGES_H

#include <cstddef>

#include "d88build/Bytes.h"

namespace d88bench {

using d88build::Bytes;

// 80 standard tracks of sixteen 256-byte sectors, stored in order.
Bytes StandardImage();

// The same with each track's sectors stored as 1, 3, ..., 15, 2, 4, ..., 16.
Bytes InterleavedImage();

// Every track that the table reads holds 65,535 records, all claiming a
// sector count of 65,535; the sixteen wanted sectors come last, behind
// records of no or a few data bytes whose IDs match nothing, so that every
// lookup walks a full sector count of records (13.8 MB).
Bytes AdversarialImage();

// One chain of records of one data byte each, at which all twelve tracks
// that the table reads point, about `megabytes` MiB long. Record 0 claims
// two sectors and every later record one, so that the last-record rule
// never ends a scan; the wanted sectors of all twelve tracks come at the end
// of the chain. Every lookup walks nearly the whole file: the worst that the
// linear scan allows per byte of image.
Bytes CraftedChainImage(size_t megabytes);

}  // namespace d88bench

#endif  // BENCH_BENCHIMAGES_H
