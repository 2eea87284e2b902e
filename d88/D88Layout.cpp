// SPDX-License-Identifier: BSD-2-Clause
#include "d88/D88Layout.h"

namespace d88 {

int32_t ReadLE32(const uint8_t* bytes)
{
    const uint32_t value = static_cast<uint32_t>(bytes[0]) |
                           (static_cast<uint32_t>(bytes[1]) << 8) |
                           (static_cast<uint32_t>(bytes[2]) << 16) |
                           (static_cast<uint32_t>(bytes[3]) << 24);
    // Converting an unsigned value above INT32_MAX straight to int32_t is
    // implementation-defined before C++20, so the negative half is mapped by
    // hand: ~value is then at most INT32_MAX, and the result is value - 2^32.
    if (value <= static_cast<uint32_t>(INT32_MAX)) {
        return static_cast<int32_t>(value);
    }
    return -static_cast<int32_t>(~value) - 1;
}

}  // namespace d88
