// CutFile on its own: a run of skip + length bytes of which the first skip
// are read but not written. The tool's table always passes skip 0.
#include <gtest/gtest.h>

#include <optional>

#include "driver/CutFile.h"
#include "driver/CutImage.h"
#include "driver/ImageInUse.h"
#include "tests/model/ByteMatch.h"
#include "tests/model/ExpectedRuns.h"
#include "tests/harness/TestFiles.h"

namespace d88test {
namespace {

class CutFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiskImage disk;
        disk.SetTrack(12, StandardTrack(12)).SetTrack(13, StandardTrack(13));
        WriteFile(image, disk.Build());
        run.emplace(BeginCutRun(reader, image.string().c_str(), outcome));
        ASSERT_TRUE(reader.Open(image.string().c_str()));
        NoteTheImage(*run);
        ASSERT_TRUE(reader.SelectDisk(0));
        reader.SetSectorRange(1, 16);
    }

    ScratchDir dir;
    const fs::path image = dir / "image.d88";
    const fs::path output = dir / "EXTRACT";
    D88File reader;
    RunOutcome outcome;
    std::optional<CutRun> run;
};

TEST_F(CutFileTest, ASkipDropsTheFirstBytesOfARunAcrossATrackBoundary)
{
    // Sector 16 of track 12 is read and dropped; sectors 1 and 2 of track 13
    // are written.
    const ExtractOutcome extract = CutFile(*run, output.string().c_str(), RunStart{12, 6, 0, 16, 1}, 256, 512);
    EXPECT_EQ(ExtractResult::WRITTEN, extract.result);
    EXPECT_EQ(768, extract.delivered);
    EXPECT_TRUE(BytesEqual(LabelledRun(13, 1, 512), ReadFile(output).value_or(Bytes())));
}

struct RefusedCase {
    const char* name;
    int32_t skip;
    int32_t length;
};

class RefusedCutTest : public CutFileTest, public ::testing::WithParamInterface<RefusedCase> {};

// Nothing is read or written for a run that would not fit the buffer.
TEST_P(RefusedCutTest, IsRefusedWithoutAFile)
{
    const ExtractOutcome extract =
        CutFile(*run, output.string().c_str(), RunStart{12, 6, 0, 1, 1}, GetParam().skip, GetParam().length);
    EXPECT_NE(ExtractResult::WRITTEN, extract.result);
    EXPECT_FALSE(fs::exists(output));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RefusedCutTest,
    ::testing::Values(RefusedCase{"SkipPastTheBuffer", CUT_BUFFER_SIZE - 256, 512},
                      RefusedCase{"NegativeSkip", -256, 512}, RefusedCase{"NegativeLength", 0, -1},
                      RefusedCase{"SumPastInt32", INT32_MAX, INT32_MAX}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace d88test
