// SPDX-License-Identifier: BSD-2-Clause
// Where the reader's two large buffers come from: the C library's heap.
#ifndef D88_READERMEMORY_H
#define D88_READERMEMORY_H

#include <cstddef>

namespace d88 {

// `size` bytes of memory with no value, for any object, to be given back
// with std::free; null when they cannot be had. In a file of its own, so
// that a program linked with the reader may put a definition of its own
// in its place: a test's, to see how an Open without memory ends.
void* AllocateBuffer(size_t size);

}  // namespace d88

#endif  // D88_READERMEMORY_H
