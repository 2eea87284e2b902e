/*
 * Gives tests a private directory that is deleted with its owner, and whole-file helpers to fill
 * and inspect it. Setup that fails ends the test program or throws, while a file that cannot be
 * opened for reading, or a size the file system refuses, is reported to the caller.
 */
#include "tests/support/TestFiles.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace d88test {

ScratchDir::ScratchDir()
{
    // Shared by all instances and atomic, so two directories made in the same clock tick, even on
    // different threads, still get different names.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "d88cut-test-" + std::to_string(stamp) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(attempt);
        m_path = fs::temp_directory_path() / name;
        // False also when the name already exists, so a directory left by another process is never
        // adopted; the next attempt takes a new name.
        if (fs::create_directory(m_path, error)) {
            return;
        }
    }
    std::fprintf(stderr, "cannot create a scratch directory in %s\n",
                 fs::temp_directory_path().string().c_str());
    std::abort();
}

ScratchDir::~ScratchDir()
{
    std::error_code error;
    // A test may have taken write permission away; give it back first so
    // that the directory can be emptied.
    for (auto it = fs::recursive_directory_iterator(m_path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Changing permissions follows a link and would alter its target, perhaps outside the
        // directory. A directory gets its rights here, before the increment descends into it.
        if (!it->is_symlink()) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        std::abort();
    }
}

std::optional<Bytes> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives empty bytes, not nullopt. The extra parentheses keep this from being
    // parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

bool WriteSparseFile(const fs::path& path, const Bytes& head, uint64_t at, const Bytes& tail,
                     std::string& why)
{
    WriteFile(path, head);
    std::error_code error;
    // With a 16-byte head, `at` 4096 and a 4-byte tail, bytes 16 to 4095 read as zero and the file
    // ends at 4100.
    fs::resize_file(path, at, error);
    if (error) {
        why = error.message();
        return false;
    }
    // Opening with `in` as well keeps the contents; `out` alone would truncate the file.
    std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    // Closing flushes the buffer, so the check below also sees a late write error.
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
