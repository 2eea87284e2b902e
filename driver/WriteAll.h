// Writing a block to a stream whole.
#ifndef DRIVER_WRITEALL_H
#define DRIVER_WRITEALL_H

#include <cstddef>
#include <cstdio>

#include "driver/SystemReason.h"

// Writes the `size` bytes at `bytes` to `stream`, going on after a write
// that a signal interrupted or that took only part of them, as GNU tools
// do. False, with the system's reason, when a write fails otherwise.
bool WriteAll(std::FILE* stream, const void* bytes, size_t size, Reason& reason);

#endif  // DRIVER_WRITEALL_H
