// SPDX-License-Identifier: BSD-2-Clause
#include "d88build/Bytes.h"

#include <cstdio>

namespace d88build {

bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    // An empty string may have no storage at all, which fwrite must not be
    // given.
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    const bool closed = std::fclose(out) == 0;
    return written && closed;
}

}  // namespace d88build
