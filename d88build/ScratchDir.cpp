// SPDX-License-Identifier: BSD-2-Clause
#include "d88build/ScratchDir.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace d88build {

// Claims a new directory under the system's temporary directory and, in the destructor, deletes it
// with all its contents; m_path carries the name from one to the other.
ScratchDir::ScratchDir()
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The counter, shared by all objects in the process, separates two made on the same clock
        // tick.
        const std::string name = "d88cut-scratch-" + std::to_string(stamp) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(attempt);
        m_path = std::filesystem::temp_directory_path() / name;
        // False also when the name already exists, so a directory made by someone else is never
        // adopted and later deleted.
        if (std::filesystem::create_directory(m_path, error)) {
            return;
        }
    }
    std::fprintf(stderr, "cannot create a scratch directory in %s\n",
                 std::filesystem::temp_directory_path().string().c_str());
    std::abort();
}

ScratchDir::~ScratchDir()
{
    std::error_code error;
    // A test may have taken write permission away; give it back first so
    // that the directory can be emptied.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Setting permissions follows a link and would change its target, which may lie outside
        // this directory.
        if (!it->is_symlink()) {
            // A subdirectory is entered only at the next increment, so its permissions are
            // restored before it is read.
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
        }
    }
    // The iterator yields only what lies below m_path, not m_path itself.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

}  // namespace d88build
