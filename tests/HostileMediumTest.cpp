// SPDX-License-Identifier: BSD-2-Clause
// The built d88cut on a failing medium and on a busy system, with a
// ptrace-based injector between the program and the kernel: reads that
// reach a bad area stop short there and reads inside it fail, as on a
// failing disk; calls are interrupted by signals, reads and writes take
// only part of their bytes, and a close is interrupted after it closed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "tests/harness/ToolRun.h"

namespace d88test {
namespace {

class HostileMediumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(tool.ImagePath(), image);
        // The injector cannot start a program where tracing is not allowed.
        const ProgramResult probe = RunUnder({});
        if (probe.exitStatus == 125) {
            GTEST_SKIP() << "ptrace is not allowed here; the injector cannot run the program";
        }
    }

    ProgramResult RunUnder(const std::vector<std::string>& options)
    {
        std::vector<std::string> args = {"--image=" + tool.ImagePath()};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--", D88CUT_PATH, tool.ImagePath()});
        for (const std::string& entry : ListDir(tool.Out())) {
            fs::remove_all(tool.Out() / entry);
        }
        const ProgramResult result = RunProgramDirectly(INJECTOR_PATH, args, tool.Out());
        EXPECT_EQ(image, ReadFile(tool.ImagePath()).value_or(Bytes())) << "the image changed";
        return result;
    }

    // Reads of the image that reach the data of sector `r` of track `track`
    // stop short there, and reads inside it fail.
    std::string BadSector(int track, int r) const
    {
        const size_t from = disk.DataOffset(track, static_cast<size_t>(r - 1));
        return "--bad-area=" + std::to_string(from) + ":" + std::to_string(from + 256);
    }

    ToolRun tool;
    const DiskImage disk = StandardDisk(80);
    const Bytes image = disk.Build();
};

struct BadAreaCase {
    const char* name;
    int track;
    int r;
};

class BadAreaTest : public HostileMediumTest, public ::testing::WithParamInterface<BadAreaCase> {};

// Regression: the block reader read through the data that a lookup passes,
// so a bad area there made END "not found" (track 49 sector 5, which END
// only passes) or the run fail with every extract whole (track 50 sector
// 12, which no extract needs). A read ahead that fails is now no error; the
// scan reads just what it needs from there on.
TEST_P(BadAreaTest, ThatNoExtractNeedsHarmsNothing)
{
    const ProgramResult result = RunUnder({BadSector(GetParam().track, GetParam().r)});
    tool.Check(result, ExpectFromStandardDisk(EVERY_SECTOR));
}

INSTANTIATE_TEST_SUITE_P(Sectors, BadAreaTest,
                         ::testing::Values(BadAreaCase{"PassedByEND", 49, 5}, BadAreaCase{"ReadByNone", 50, 12},
                                           BadAreaCase{"BehindTheLastExtract", 79, 16}),
                         [](const ::testing::TestParamInfo<BadAreaCase>& info) { return std::string(info.param.name); });

// A bad area in a sector that an extract needs is a read error: told once,
// in front of that extract's line, and the extract ends there.
TEST_F(HostileMediumTest, ABadAreaInANeededSectorIsAReadError)
{
    const ProgramResult result = RunUnder({BadSector(12, 5)});
    Expected expected = ExpectFromStandardDisk([](int track, int r) { return !(track == 12 && r == 5); });
    expected.err = ReadErrorLine(tool.ImagePath(), std::strerror(EIO)) + expected.err;
    expected.exitStatus = 2;
    tool.Check(result, expected);
}

// Regression: with 10 % of the image's reads and 5 % of its seeks failing
// with EINTR, 55 of 100 runs lost extracts or could not open the image.
// Interrupted reads, seeks and writes are now made again; short ones were
// always taken whole.
TEST_F(HostileMediumTest, InterruptedAndShortCallsGiveTheCleanRun)
{
    const Expected clean = ExpectFromStandardDisk(EVERY_SECTOR);
    int interrupted = 0;
    for (int seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::vector<std::string> options = {"--seed=" + std::to_string(seed), "--interrupt-reads=10",
                                            "--interrupt-seeks=5", "--interrupt-writes=10",
                                            "--report=" + (tool.In() / "report").string()};
        // Every other run also takes reads and writes a part at a time.
        if (seed % 2 == 0) {
            options.insert(options.end(), {"--short-reads", "--short-writes"});
        }
        const ProgramResult result = RunUnder(options);
        tool.Check(result, clean);
        const Bytes report = ReadFile(tool.In() / "report").value_or(Bytes());
        const std::string counts(report.begin(), report.end());
        if (counts.rfind("interrupted ", 0) == 0) {
            interrupted += std::atoi(counts.c_str() + std::strlen("interrupted "));
        }
        fs::remove(tool.In() / "report");
        if (HasFailure()) {
            return;  // one failing run is enough to look at
        }
    }
    std::cout << "[  EINTR   ] 100 runs, " << interrupted << " calls interrupted, every run whole\n";
    EXPECT_GT(interrupted, 100);
}

// A close that a signal interrupted has given up the file all the same, so
// it is not made again; the extract is told as not written in full, since
// its data may not all have reached the file.
TEST_F(HostileMediumTest, AnInterruptedCloseIsToldAndNotMadeAgain)
{
    const ProgramResult result = RunUnder({"--interrupt-close=OVER"});
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.err = CloseFailedLine("OVER", std::strerror(EINTR));
    expected.exitStatus = 2;
    tool.Check(result, expected);
}

}  // namespace
}  // namespace d88test
