// The built d88cut, run on images built in code: standard output, standard
// error, exit status and every output file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tests/model/ByteMatch.h"
#include "tests/harness/ToolRun.h"

namespace d88test {
namespace {

class EndToEndTest : public ::testing::Test {
protected:
    ToolRun tool;
};

TEST_F(EndToEndTest, CutsAllFiveExtractsFromAStandardDisk)
{
    const ProgramResult result = tool.Run(StandardDisk(80).Build());
    const Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    ASSERT_EQ("cutting ... OP\ncutting ... OVER\ncutting ... END\ncutting ... DEMO1\ncutting ... DEMO2\n",
              expected.out);
    tool.Check(result, expected);

    // DEMO1 ends and DEMO2 starts with the same sector: track 29, sector 3.
    const Bytes demo1 = ReadFile(tool.Out() / "DEMO1").value_or(Bytes());
    const Bytes demo2 = ReadFile(tool.Out() / "DEMO2").value_or(Bytes());
    ASSERT_EQ(10752u, demo1.size());
    ASSERT_EQ(6656u, demo2.size());
    EXPECT_TRUE(BytesEqual(Bytes(demo1.end() - 256, demo1.end()), Bytes(demo2.begin(), demo2.begin() + 256)));
}

TEST_F(EndToEndTest, ReportsUsageForAnyOtherArgumentCount)
{
    const std::vector<std::vector<std::string>> argumentLists = {{}, {"a.d88", "b.d88"}, {"a", "b", "c"}};
    for (const auto& args : argumentLists) {
        SCOPED_TRACE(::testing::Message() << args.size() << " arguments");
        const ProgramResult result = tool.RunWithArgs(args, "my-d88cut");
        Expected expected;
        expected.exitStatus = 1;
        expected.err = "Usage: " + result.invokedAs + " [d88file]\n";
        tool.Check(result, expected);
    }
}

TEST_F(EndToEndTest, ReportsAFileThatCannotBeOpenedInShiftJis)
{
    ASSERT_EQ(30u, OPEN_FAILURE.size());
    const ProgramResult result = tool.RunWithArgs({(tool.In() / "missing.d88").string()});
    tool.Check(result, ExpectOpenFailure());
}

TEST_F(EndToEndTest, SaysOnceThatAFileWithoutADiskImageHoldsNone)
{
    for (const size_t length : {size_t{0}, size_t{687}}) {
        SCOPED_TRACE(::testing::Message() << length << " bytes");
        const ProgramResult result = tool.Run(Bytes(length, 0x41));
        tool.Check(result, ExpectFromStandardDisk(EVERY_SECTOR, true, tool.ImagePath()));
    }
}

TEST_F(EndToEndTest, ReadsOnlyTheFirstDiskImage)
{
    // The second disk holds every sector too, but with other contents.
    DiskImage second;
    for (int t = 0; t < 80; ++t) {
        Track track = StandardTrack(t);
        for (SectorRecord& record : track) {
            record.data = Filled(256, 0xEE);
        }
        second.SetTrack(t, track);
    }
    const ProgramResult result = tool.Run(Concat({StandardDisk(80).Build(), second.Build()}));
    tool.Check(result, ExpectFromStandardDisk(EVERY_SECTOR));
}

TEST_F(EndToEndTest, ARunThatEndsEarlyGivesAFullSizeFileZeroFilledPastTheEnd)
{
    DiskImage disk = StandardDisk(80);
    disk.RemoveTrack(37);
    const ProgramResult result = tool.Run(disk.Build());
    const Expected expected = ExpectFromStandardDisk([](int track, int) { return track != 37; });
    ASSERT_EQ(ShortReadLine(CUT_ROWS[1], 11264), expected.err);
    tool.Check(result, expected);
}

// Regression: the rest of an incomplete extract was whatever the shared
// buffer held, here the OVER run's data. It is zero-filled now.
TEST_F(EndToEndTest, NoStaleDataFromAnEarlierRow)
{
    DiskImage disk = StandardDisk(80);
    disk.RemoveTrack(50);
    const ProgramResult result = tool.Run(disk.Build());
    tool.Check(result, ExpectFromStandardDisk([](int track, int) { return track != 50; }));
    const Bytes end = ReadFile(tool.Out() / "END").value_or(Bytes());
    ASSERT_EQ(4096u, end.size());
    EXPECT_TRUE(BytesEqual(Bytes(2304, 0), Bytes(end.begin() + 1792, end.end())));
}

// Regression: a sector too short to complete the run left its bytes in the
// buffer, and they were written as if read. They are zero-filled now.
TEST_F(EndToEndTest, NoStaleDataFromTheSectorThatStoppedTheRun)
{
    DiskImage disk = StandardDisk(80);
    disk.TrackAt(12)[4].data = Filled(100, 0x77);  // track 12, sector 5
    const ProgramResult result = tool.Run(disk.Build());
    tool.Check(result, ExpectFromStandardDisk([](int track, int r) { return !(track == 12 && r == 5); }));
}

TEST_F(EndToEndTest, ARowThatDeliversNothingLeavesAnExistingFileUntouched)
{
    const Bytes oldOp = {'o', 'l', 'd', ' ', 'O', 'P'};
    WriteFile(tool.Out() / "OP", oldOp);
    WriteFile(tool.Out() / "OVER", Bytes(20000, 'x'));
    DiskImage disk = StandardDisk(80);
    disk.RemoveTrack(12);
    const ProgramResult result = tool.Run(disk.Build());

    Expected expected = ExpectFromStandardDisk([](int track, int) { return track != 12; });
    expected.files["OP"] = oldOp;  // untouched; OVER is replaced by its new extract
    tool.Check(result, expected);
}

TEST_F(EndToEndTest, SectorsAreSoughtByTheIdThatTheTrackIndexGives)
{
    DiskImage disk = StandardDisk(80);
    for (SectorRecord& record : disk.TrackAt(12)) {
        record.c = 7;  // track 12 is cylinder 6
    }
    for (SectorRecord& record : disk.TrackAt(35)) {
        record.n = 2;  // the size code must be 1
    }
    const ProgramResult result = tool.Run(disk.Build());
    tool.Check(result, ExpectFromStandardDisk([](int track, int) { return track != 12 && track != 35; }));
}

TEST_F(EndToEndTest, SectorsStoredOutOfOrderAreFound)
{
    tool.Check(tool.Run(InterleavedDisk(80).Build()), ExpectFromStandardDisk(EVERY_SECTOR));
}

TEST_F(EndToEndTest, ExtractsAreWrittenByteForByteInBinary)
{
    // Every byte value, line ends and the old end-of-file mark 0x1A among
    // them, must pass through reading and writing unchanged.
    DiskImage disk = StandardDisk(80);
    for (int t = 0; t < 80; ++t) {
        for (SectorRecord& record : disk.TrackAt(t)) {
            for (size_t i = 0; i < record.data.size(); ++i) {
                record.data[i] = static_cast<uint8_t>(i + static_cast<size_t>(record.r));
            }
        }
    }
    const ProgramResult result = tool.Run(disk.Build());
    EXPECT_EQ(0, result.exitStatus);
    for (const CutRow& row : CUT_ROWS) {
        SCOPED_TRACE(row.name);
        Bytes expected;
        int track = row.track;
        int r = row.sector;
        while (expected.size() < row.size) {
            for (size_t i = 0; i < 256; ++i) {
                expected.push_back(static_cast<uint8_t>(i + static_cast<size_t>(r)));
            }
            StepToNextSector(track, r);
        }
        EXPECT_TRUE(BytesEqual(expected, ReadFile(tool.Out() / row.name).value_or(Bytes())));
    }
}

TEST_F(EndToEndTest, AnOutputThatCannotBeCreatedIsReported)
{
    fs::create_directory(tool.Out() / "OVER");  // a directory where the file should go
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.files.erase("OVER");
    expected.otherEntries = {"OVER"};
#ifdef _WIN32
    // The C runtime words the reason its own way; the line's form is the same.
    const std::string line = CannotCreateLine("OVER", "");
    EXPECT_EQ(0u, result.err.rfind(line.substr(0, line.size() - 1), 0)) << result.err;
    EXPECT_EQ(1, std::count(result.err.begin(), result.err.end(), '\n')) << result.err;
    expected.err = result.err;
#else
    expected.err = CannotCreateLine("OVER", std::strerror(EISDIR));
#endif
    tool.Check(result, expected);  // the cutting line is printed all the same
    EXPECT_TRUE(fs::is_directory(tool.Out() / "OVER"));
}

}  // namespace
}  // namespace d88test
