// SPDX-License-Identifier: BSD-2-Clause
#include "tests/harness/ToolRun.h"

#include <gtest/gtest.h>

#include "tests/model/ByteMatch.h"

namespace d88test {

// Runs the tool on an image in a scratch directory and turns unwanted side effects into test
// failures. Run and RunOn write the image and go through RunWithArgs, which starts the program in
// Out() with the streams, limits and environment set on the object, so these must be set
// beforehand. Check then compares the result and the present contents of Out() with the model's
// expectation.
ProgramResult ToolRun::Run(const Bytes& image) { return RunOn(ImagePath(), image); }

ProgramResult ToolRun::RunOn(const fs::path& imagePath, const Bytes& image)
{
    // The harness resolves a relative path against Out(), the tool's working directory, but hands
    // the tool the path unresolved.
    const fs::path path = imagePath.is_absolute() ? imagePath : Out() / imagePath;
    WriteFile(path, image);
    // Replaces the mode whatever the umask, so that an unprivileged user can read the image too.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    // Both snapshots follow the write, which itself sets the time and may add an entry to In().
    const auto before = fs::last_write_time(path);
    const std::set<std::string> inBefore = ListDir(In());

    // In UTF-8, as the harness hands arguments on, whatever the system.
    ProgramResult result = RunWithArgs({imagePath.u8string()});

    EXPECT_EQ(before, fs::last_write_time(path)) << "the image's time changed";
    const std::optional<Bytes> after = ReadFile(path);
    EXPECT_TRUE(after.has_value());
    if (after) {
        EXPECT_TRUE(BytesEqual(image, *after)) << "the image's bytes changed";
    }
    EXPECT_EQ(inBefore, ListDir(In())) << "files appeared beside the image";
    return result;
}

ProgramResult ToolRun::RunWithArgs(const std::vector<std::string>& args, const std::string& argv0)
{
    if (!unprivileged) {
        return RunProgram(D88CUT_PATH, args, Out(), argv0, false, streams, limits, environment);
    }
    // The unprivileged user may be unable to reach the build tree, so it
    // runs a copy of the program from the scratch directory, which it may
    // enter and read whatever the umask.
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    const fs::path bin = m_dir / "bin";
    fs::create_directories(bin);
    const fs::path program = bin / fs::path(D88CUT_PATH).filename();
    // Overwriting lets one ToolRun start the tool more than once.
    fs::copy_file(D88CUT_PATH, program, fs::copy_options::overwrite_existing);
    for (const fs::path& path : {m_dir.Path(), In(), bin, program}) {
        fs::permissions(path, open, fs::perm_options::add);
    }
    return RunProgram(program.string(), args, Out(), argv0, true, streams, limits, environment);
}

void ToolRun::Check(const ProgramResult& result, const Expected& expected) const
{
    EXPECT_EQ(expected.exitStatus, result.exitStatus);
    EXPECT_EQ(expected.out, result.out);
    EXPECT_EQ(expected.err, result.err);
    // Comparing the whole set of names makes an unexpected entry fail as well as a missing one.
    std::set<std::string> names = expected.otherEntries;
    for (const auto& [name, bytes] : expected.files) {
        names.insert(name);
    }
    EXPECT_EQ(names, ListDir(Out()));
    for (const auto& [name, bytes] : expected.files) {
        const std::optional<Bytes> actual = ReadFile(Out() / name);
        // A missing file ends Check here, before the dereference; the files after it are not
        // compared.
        ASSERT_TRUE(actual.has_value()) << name;
        EXPECT_TRUE(BytesEqual(bytes, *actual)) << name;
    }
}

}  // namespace d88test
