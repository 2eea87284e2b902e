// The built d88cut against a hostile file system: outputs that cannot be
// created or written, images that are no readable file, and very large
// images. Each fault has its message, its exit status and no other effect.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "tests/support/EndToEnd.h"

namespace d88test {
namespace {

class FaultTest : public ::testing::Test {
protected:
    ToolRun tool;
};

TEST_F(FaultTest, AnImagePathThatIsADirectoryCannotBeOpened)
{
    fs::create_directory(tool.In() / "disk.d88");
    const ProgramResult result = tool.RunWithArgs({(tool.In() / "disk.d88").string()});
    tool.Check(result, ExpectOpenFailure());
}

TEST_F(FaultTest, AnImagePathThroughAFileCannotBeOpened)
{
    WriteFile(tool.In() / "plain", StandardDisk(1).Build());
    const ProgramResult result = tool.RunWithArgs({(tool.In() / "plain" / "image.d88").string()});
    tool.Check(result, ExpectOpenFailure());
}

#ifndef _WIN32

TEST_F(FaultTest, AnUnreadableImageCannotBeOpened)
{
    const fs::path image = tool.In() / "image.d88";
    WriteFile(image, StandardDisk(80).Build());
    fs::permissions(image, fs::perms::none);
    tool.unprivileged = true;
    const ProgramResult result = tool.RunWithArgs({image.string()});
    tool.Check(result, ExpectOpenFailure());
}

TEST_F(FaultTest, AReadOnlyOutputDirectoryGetsOneLinePerRow)
{
    fs::permissions(tool.Out(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    tool.unprivileged = true;
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    for (const CutRow& row : CUT_ROWS) {
        expected.err += "d88cut: " + std::string(row.name) + ": cannot create the file: " +
                        std::strerror(EACCES) + "\n";
    }
    expected.files.clear();
    tool.Check(result, expected);
}

TEST_F(FaultTest, AWriteThatFailsIsReported)
{
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    fs::create_symlink("/dev/full", tool.Out() / "OVER");
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.files.erase("OVER");
    expected.otherEntries = {"OVER"};
    // Whether the failure shows at the write or only when the stream's
    // buffer is flushed at the close is the C library's affair.
    const std::string reason = std::strerror(ENOSPC);
    const std::string atWrite = "d88cut: OVER: write failed: " + reason + "\n";
    const std::string atClose = "d88cut: OVER: close failed: " + reason + "\n";
    EXPECT_TRUE(result.err == atWrite || result.err == atClose) << result.err;
    expected.err = result.err;
    tool.Check(result, expected);
    EXPECT_TRUE(fs::is_symlink(tool.Out() / "OVER"));
}

TEST_F(FaultTest, AnImageOfSeveralGigabytesIsCutLikeAnyOther)
{
    // A standard disk followed by a hole that takes the file past 2^32
    // bytes. The hole reads as zero bytes: a header of disk size 0, which
    // the index meets again and again until it is full.
    const fs::path image = tool.In() / "image.d88";
    WriteFile(image, StandardDisk(80).Build());
    std::error_code error;
    fs::resize_file(image, (uint64_t{1} << 32) + 4096, error);
    if (error) {
        GTEST_SKIP() << "cannot make a sparse file here: " << error.message();
    }
    const ProgramResult result = tool.RunWithArgs({image.string()});
    tool.Check(result, ExpectFromStandardDisk(EVERY_SECTOR));
    EXPECT_EQ((uint64_t{1} << 32) + 4096, fs::file_size(image));
}

#endif

}  // namespace
}  // namespace d88test
