// SPDX-License-Identifier: BSD-2-Clause
// CutFile on its own: a run of skip + length bytes of which the first skip
// are read but not written. The tool's table always passes skip 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "driver/CutImage.h"
#include "tests/model/ByteMatch.h"
#include "tests/model/ExpectedOutcome.h"
#include "tests/model/ExpectedRuns.h"
#include "tests/harness/TestFiles.h"

namespace d88test {
namespace {

#ifdef _WIN32
int Dup(int descriptor) { return _dup(descriptor); }
int Dup2(int from, int to) { return _dup2(from, to); }
int Close(int descriptor) { return _close(descriptor); }
int OpenForCapture(const char* path) { return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666); }
#else
int Dup(int descriptor) { return dup(descriptor); }
int Dup2(int from, int to) { return dup2(from, to); }
int Close(int descriptor) { return close(descriptor); }
int OpenForCapture(const char* path) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666); }
#endif

// What `call` writes to the standard stream `descriptor` (1 or 2) of this
// process, every byte of it, from a file that stands in for the stream.
std::string Captured(int descriptor, const std::function<void()>& call)
{
    std::FILE* const stream = descriptor == 1 ? stdout : stderr;
    const ScratchDir dir;
    const fs::path file = dir / "captured";
    std::fflush(stream);
    const int saved = Dup(descriptor);
    const int capture = OpenForCapture(file.string().c_str());
    EXPECT_GE(capture, 0);
    Dup2(capture, descriptor);
    Close(capture);
    call();
    std::fflush(stream);
    Dup2(saved, descriptor);
    Close(saved);
    const Bytes bytes = ReadFile(file).value_or(Bytes());
    return std::string(bytes.begin(), bytes.end());
}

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

// Where a run stopped is counted as the reader steps. A run that starts
// past the range's last sector never meets it and stays on its track: here
// track 12 holds R 17 and 18, and the file ends inside 18's data, so the
// run stops at track 12, sector 18, not on the next track.
TEST_F(CutFileTest, ARunFromPastTheSectorRangeStopsOnItsOwnTrack)
{
    DiskImage disk;
    disk.SetTrack(12, Track{Record(6, 0, 17, 1, 2, Filled(256, 0x11)), Record(6, 0, 18, 1, 2, Filled(256, 0x12))});
    const Bytes whole = disk.Build();
    WriteFile(image, Bytes(whole.begin(), whole.end() - 100));
    ASSERT_TRUE(reader.Open(image.string().c_str()));
    NoteTheImage(*run);
    ASSERT_TRUE(reader.SelectDisk(0));
    ExtractOutcome extract{};
    const std::string name = output.string();
    const std::string err =
        Captured(2, [&] { extract = CutFile(*run, name.c_str(), RunStart{12, 6, 0, 17, 1}, 0, 1024); });
    EXPECT_EQ(ExtractResult::CUT_SHORT, extract.result);
    EXPECT_EQ(256, extract.delivered);
    EXPECT_EQ(12, extract.stopTrack);
    EXPECT_EQ(18, extract.stopSector);
    EXPECT_EQ(D88File::Miss::FILE_ENDS_IN_SECTOR, extract.stopMiss);
    EXPECT_EQ(ShortReadLine(CutRow{name.c_str(), 12, 17, 1024}, 256, FileEndsInsideTrack(12)), err);
}

struct RefusedCase {
    const char* name;
    int32_t skip;
    int32_t length;
};

class RefusedCutTest : public CutFileTest, public ::testing::WithParamInterface<RefusedCase> {};

// Nothing is read or written for a run that would not fit the buffer.
// Cause: such a run returned before it was told or noted, so its row had no
// line and no outcome. Fix: it is told and noted like a run that found
// nothing.
TEST_P(RefusedCutTest, IsRefusedWithoutAFileAndToldAsNotFound)
{
    ExtractOutcome extract{};
    const std::string err = Captured(2, [&] {
        extract = CutFile(*run, output.string().c_str(), RunStart{12, 6, 0, 1, 1}, GetParam().skip, GetParam().length);
    });
    EXPECT_EQ(ExtractResult::NOT_FOUND, extract.result);
    EXPECT_EQ(0, extract.delivered);
    const std::string name = output.string();
    EXPECT_EQ(NotFoundLine(CutRow{name.c_str(), 12, 1, 0}), err);
    EXPECT_FALSE(fs::exists(output));
    ASSERT_EQ(1, outcome.rowCount);
    EXPECT_EQ(ExtractResult::NOT_FOUND, outcome.rows[0].result);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RefusedCutTest,
    ::testing::Values(RefusedCase{"SkipPastTheBuffer", CUT_BUFFER_SIZE - 256, 512},
                      RefusedCase{"NegativeSkip", -256, 512}, RefusedCase{"SkipMinusOne", -1, 512},
                      RefusedCase{"NegativeLength", 0, -1}, RefusedCase{"OneBytePastTheBuffer", 1, CUT_BUFFER_SIZE},
                      RefusedCase{"ALengthOneBytePastTheBuffer", 0, CUT_BUFFER_SIZE + 1},
                      RefusedCase{"SumPastInt32", INT32_MAX, INT32_MAX}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

struct FittingCase {
    const char* name;
    int32_t length;
    ExtractResult result;
    Bytes written;  // the file's bytes
};

class FittingCutTest : public CutFileTest, public ::testing::WithParamInterface<FittingCase> {};

// A run that fits the buffer is read and written, up to the buffer's last
// byte; zero where the disk ends first.
TEST_P(FittingCutTest, IsWrittenAtItsLength)
{
    const std::string name = output.string();
    ExtractOutcome extract{};
    const std::string err =
        Captured(2, [&] { extract = CutFile(*run, name.c_str(), RunStart{12, 6, 0, 1, 1}, 0, GetParam().length); });
    EXPECT_EQ(GetParam().result, extract.result);
    const CutRow row{name.c_str(), 12, 1, static_cast<size_t>(GetParam().length)};
    EXPECT_EQ(extract.result == ExtractResult::CUT_SHORT ? ShortReadLine(row, static_cast<size_t>(extract.delivered)) : "",
              err);
    EXPECT_TRUE(BytesEqual(GetParam().written, ReadFile(output).value_or(Bytes())));
}

Bytes ZeroPast(Bytes bytes, size_t size)
{
    bytes.resize(size, 0);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FittingCutTest,
    ::testing::Values(FittingCase{"OneByteOfAPresentSector", 1, ExtractResult::WRITTEN, LabelledRun(12, 1, 1)},
                      // Tracks 12 and 13 are all that the disk holds.
                      FittingCase{"ExactlyTheBuffer", CUT_BUFFER_SIZE, ExtractResult::CUT_SHORT,
                                  ZeroPast(LabelledRun(12, 1, 2 * 16 * 256), CUT_BUFFER_SIZE)}),
    [](const ::testing::TestParamInfo<FittingCase>& info) { return std::string(info.param.name); });

// The cutting line is one block of a buffer of 512 bytes; a longer one is
// written in parts. Either way it is the line whole, one newline, no NUL.
class CuttingLineTest : public CutFileTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(CuttingLineTest, IsWholeWhateverTheNamesLength)
{
    const std::string prefix = "cutting ... ";
    // A name of the length wanted that leads to the fixture's output: its
    // folder, then "./" again and again.
    const size_t wanted = GetParam() - prefix.size() - 1;
    const std::string folder = dir.Path().string() + "/";
    const std::string file = output.filename().string();
    ASSERT_LT(folder.size() + file.size() + 1, wanted);
    const size_t padding = wanted - folder.size() - file.size();
    std::string name = folder;
    for (size_t i = 0; i < padding / 2; ++i) {
        name += "./";
    }
    name += std::string(padding % 2, '/') + file;
    ASSERT_EQ(wanted, name.size());
    std::string out;
    const std::string err = Captured(2, [&] {
        out = Captured(1, [&] { (void)CutFile(*run, name.c_str(), RunStart{12, 6, 0, 1, 1}, 0, 256); });
    });
    EXPECT_EQ(prefix + name + "\n", out);
    EXPECT_EQ(GetParam(), out.size());
    // The line comes before the file is opened, whether or not the system
    // takes a name this long: Windows' ANSI calls take at most 259 bytes.
    if (err.empty()) {
        EXPECT_TRUE(BytesEqual(LabelledRun(12, 1, 256), ReadFile(output).value_or(Bytes())));
    } else {
        EXPECT_EQ(0u, err.rfind("d88cut: " + name + ": cannot create the file: ", 0)) << err;
        EXPECT_FALSE(fs::exists(output));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, CuttingLineTest, ::testing::Values(511, 512, 513, 700),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return "Of" + std::to_string(info.param) + "Bytes";
                         });

}  // namespace
}  // namespace d88test
