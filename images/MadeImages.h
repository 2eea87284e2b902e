// SPDX-License-Identifier: BSD-2-Clause
// The images that the project makes to run the tool on: the sample, the
// benchmark's images and the fuzz target's seeds, all composed with the
// image builder. `d88cut_make_image` writes any of them to a file.
#ifndef IMAGES_MADEIMAGES_H
#define IMAGES_MADEIMAGES_H

#include <cstddef>
#include <string>
#include <vector>

#include "d88build/Bytes.h"

namespace d88images {

using d88build::Bytes;

// The track indexes that the tool's table reads, in ascending order: the
// tracks that an image needs for every extract to come out whole.
std::vector<int> TableTracks();

// 80 standard tracks of sixteen 256-byte sectors, stored in order, each
// sector filled with lines such as "trk012 sec01 +0" that name it: the
// sample image, and the benchmark's standard image.
Bytes StandardImage();

// The standard image without track index `track`: a stretch that needs it
// ends early or is not found.
Bytes StandardImageWithout(int track);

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

// Every track index, 0 to 163, a standard track of labelled sectors, so
// that no 16-byte stretch of the file, header, record or data, equals
// another: a byte taken from the wrong place cannot pass for the right one.
// The disk size claims 100 bytes more than the file holds, so that the walk
// over the file's disks seeks past its end.
Bytes DecoyImage();

// The fuzz target's seeds: small images, each showing one kind of file.
struct Seed {
    std::string name;
    Bytes bytes;
};
std::vector<Seed> SeedImages();

}  // namespace d88images

#endif  // IMAGES_MADEIMAGES_H
