// SPDX-License-Identifier: BSD-2-Clause
#include "ReaderMemory.h"

#include <cstdlib>

namespace d88 {

void* AllocateBuffer(size_t size) { return std::malloc(size); }

}  // namespace d88
