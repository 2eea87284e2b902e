// What kind of file a standard stream leads to, as far as writing into the
// image is concerned.
#ifndef DRIVER_STREAMKIND_H
#define DRIVER_STREAMKIND_H

// Whether writing to the descriptor could reach a file on a disk, which
// the image may be: false for a stream that is closed, open for reading
// only (a standard stream that was closed when the run began leaves its
// number to the image, open for reading only, and writing to it fails and
// is told so), or that leads to a terminal, a pipe or another device. A
// stream whose kind cannot be told may be anything, and counts as a file.
bool MayWriteToADiskFile(int descriptor);

#endif  // DRIVER_STREAMKIND_H
