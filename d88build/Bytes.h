// SPDX-License-Identifier: BSD-2-Clause
// Byte strings, the stuff that images are made of, and writing them to a
// file.
#ifndef D88BUILD_BYTES_H
#define D88BUILD_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string>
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

// Writes the `size` bytes at `data` to the file `path`, created or
// emptied. False, with the system's reason in errno, when that fails.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size);
inline bool WriteFile(const std::string& path, const Bytes& bytes)
{
    return WriteFile(path, bytes.data(), bytes.size());
}

}  // namespace d88build

#endif  // D88BUILD_BYTES_H
