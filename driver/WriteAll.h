// Writing a block to a standard stream whole.
#ifndef DRIVER_WRITEALL_H
#define DRIVER_WRITEALL_H

#include <cstddef>
#include <cstdio>

#include "driver/SystemReason.h"

// A write to a pipe whose reader is gone, or one past the limit of a
// file's size that the user set (`ulimit -f`), raises a signal that ends
// the process without a word. From now on such a write fails instead, with
// EPIPE or EFBIG, and is told like any other failed write: the run goes on
// and writes the other extracts, which are its real output.
void TakeWriteSignalsAsErrors();

// Writes the `size` bytes at `bytes` to `stream`, going on after a write
// that a signal interrupted or that took only part of them, as GNU tools
// do: a write that takes part of the bytes is followed by another, which
// either takes more or fails with the system's reason (a full disk, say).
// False, with that reason, when a write takes nothing and fails.
bool WriteAll(std::FILE* stream, const void* bytes, size_t size, Reason& reason);

#endif  // DRIVER_WRITEALL_H
