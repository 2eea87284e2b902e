// SPDX-License-Identifier: BSD-2-Clause
// A fresh, empty directory below the system's temporary directory, removed
// with everything in it when the object goes: where the tests and the
// benchmark write their images and let the tool write its extracts.
#ifndef D88BUILD_SCRATCHDIR_H
#define D88BUILD_SCRATCHDIR_H

#include <filesystem>
#include <string>

namespace d88build {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

}  // namespace d88build

#endif  // D88BUILD_SCRATCHDIR_H
