// The image is only ever read: an output name that leads to the image file
// itself, by the same name, through a symbolic link or as a hard link, is
// refused, and the image keeps every byte.
#include <gtest/gtest.h>

#include "tests/support/EndToEnd.h"

namespace d88test {
namespace {

enum class Route { SAME_NAME, SYMLINK, HARD_LINK };

struct ImageAsOutputCase {
    const char* label;
    Route route;
    const char* output;  // the row whose name leads to the image
};

std::string CaseName(const ::testing::TestParamInfo<ImageAsOutputCase>& info)
{
    return std::string(info.param.label) + "_" + info.param.output;
}

std::vector<ImageAsOutputCase> Cases()
{
    std::vector<ImageAsOutputCase> cases;
    for (const CutRow& row : CUT_ROWS) {
        cases.push_back({"SameName", Route::SAME_NAME, row.name});
#ifndef _WIN32
        cases.push_back({"Symlink", Route::SYMLINK, row.name});
        cases.push_back({"HardLink", Route::HARD_LINK, row.name});
#endif
    }
    return cases;
}

class ImageAsOutputTest : public ::testing::TestWithParam<ImageAsOutputCase> {
protected:
    ToolRun tool;
};

TEST_P(ImageAsOutputTest, IsRefusedAndTheImageKeepsEveryByte)
{
    const ImageAsOutputCase& c = GetParam();
    const Bytes image = StandardDisk(80).Build();
    const fs::path output = tool.Out() / c.output;

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.err = IsTheImageLine(c.output);
    ProgramResult result;
    switch (c.route) {
    case Route::SAME_NAME:
        // d88cut OVER, in the directory where OVER is the image.
        result = tool.RunOn(c.output, image);
        expected.files[c.output] = image;
        break;
    case Route::SYMLINK:
        fs::create_symlink(tool.ImagePath(), output);
        result = tool.Run(image);
        expected.files.erase(c.output);
        expected.otherEntries = {c.output};
        break;
    case Route::HARD_LINK:
        WriteFile(tool.ImagePath(), image);
        fs::create_hard_link(tool.ImagePath(), output);
        result = tool.Run(image);  // rewrites the same bytes through the first name
        expected.files[c.output] = image;
        break;
    }
    // Run() and RunOn() have checked that the image's bytes and time stayed.
    tool.Check(result, expected);
    if (c.route == Route::SYMLINK) {
        EXPECT_TRUE(fs::is_symlink(output));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ImageAsOutputTest, ::testing::ValuesIn(Cases()), CaseName);

#ifndef _WIN32

// A symbolic link to a file other than the image is written through, as
// with any tool that writes a named file.
TEST(ImageProtectionTest, ALinkToAnotherFileIsWrittenThrough)
{
    ToolRun tool;
    const fs::path elsewhere = tool.In() / "elsewhere";
    WriteFile(elsewhere, Bytes(100, 'x'));
    fs::create_symlink(elsewhere, tool.Out() / "END");
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    const Bytes end = expected.files["END"];
    expected.files.erase("END");
    expected.otherEntries = {"END"};
    tool.Check(result, expected);
    EXPECT_TRUE(fs::is_symlink(tool.Out() / "END"));
    EXPECT_EQ(end, ReadFile(elsewhere).value_or(Bytes()));
}

#endif

}  // namespace
}  // namespace d88test
