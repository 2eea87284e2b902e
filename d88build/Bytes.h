// Byte strings, the stuff that images are made of.
#ifndef D88BUILD_BYTES_H
#define D88BUILD_BYTES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d88build {

using Bytes = std::vector<uint8_t>;

// `size` bytes of the value `fill`.
inline Bytes Filled(size_t size, uint8_t fill) { return Bytes(size, fill); }

// Byte strings placed back to back, such as disk images into one file.
inline Bytes Concat(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace d88build

#endif  // D88BUILD_BYTES_H
