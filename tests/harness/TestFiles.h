// SPDX-License-Identifier: BSD-2-Clause
// Scratch directories and whole-file helpers for tests.
#ifndef TESTS_HARNESS_TESTFILES_H
#define TESTS_HARNESS_TESTFILES_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "d88build/Bytes.h"
#include "d88build/ScratchDir.h"

namespace d88test {

using d88build::Bytes;

namespace fs = std::filesystem;

using d88build::ScratchDir;

// Writes the file or ends the test program: a test cannot go on without it.
void WriteFile(const fs::path& path, const Bytes& bytes);
// The file's bytes, or nothing when it cannot be read.
std::optional<Bytes> ReadFile(const fs::path& path);
// The names of the entries of a directory.
std::set<std::string> ListDir(const fs::path& dir);

// Writes `head`, then `tail` at file offset `at` (at least head's size),
// leaving a hole between that the file system need not store. False, with
// the reason in `why`, when the file system cannot hold a file that long;
// a write that fails behind the hole throws, failing the test.
bool WriteSparseFile(const fs::path& path, const Bytes& head, uint64_t at, const Bytes& tail,
                     std::string& why);

// An image written to a file of its own in a scratch directory.
class ImageFile {
public:
    explicit ImageFile(const Bytes& bytes) : m_path(m_dir / "image.d88") { WriteFile(m_path, bytes); }
    std::string Path() const { return m_path.string(); }

private:
    ScratchDir m_dir;
    fs::path m_path;
};

}  // namespace d88test

#endif  // TESTS_HARNESS_TESTFILES_H
