// SPDX-License-Identifier: BSD-2-Clause
#include "tests/harness/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace d88test {

// Moves whole files between memory and disk in binary mode, so that no newline is translated. Each
// helper reports failure its own way: WriteFile ends the process, ReadFile returns an empty
// optional, and WriteSparseFile, which starts from WriteFile, returns false for a refused length
// but throws for a failed write.
void WriteFile(const fs::path& path, const Bytes& bytes)
{
    // Through the path itself, which on Windows holds any name; its narrow
    // string would lose those outside the ANSI code page.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the one check below covers a failed open, write or flush.
    out.close();
    if (!out) {
        std::perror(path.u8string().c_str());
        std::abort();
    }
}

std::optional<Bytes> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

bool WriteSparseFile(const fs::path& path, const Bytes& head, uint64_t at, const Bytes& tail,
                     std::string& why)
{
    WriteFile(path, head);
    std::error_code error;
    // Growing the file makes the hole: with a head of 688 bytes and `at` 4096, bytes 688 to 4095
    // read as zeros. A smaller `at` would cut the head.
    fs::resize_file(path, at, error);
    if (error) {
        why = error.message();
        return false;
    }
    // `in` beside `out` keeps the contents; `out` alone would truncate the file.
    std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write behind the hole in " + path.string());
    }
    return true;
}

std::set<std::string> ListDir(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace d88test
