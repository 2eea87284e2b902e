// SPDX-License-Identifier: BSD-2-Clause
// The tool's whole run called twice in one process, as the page, the fuzz
// target and the benchmark call it: nothing of the first run is left for
// the second.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#else
#include <pty.h>
#include <unistd.h>
#endif

#include "driver/CutImage.h"
#include "driver/Outputs.h"
#include "tests/harness/TestFiles.h"
#include "tests/model/ByteMatch.h"
#include "tests/model/ExpectedOutcome.h"
#include "tests/model/ExpectedRuns.h"

namespace d88test {
namespace {

#ifdef _WIN32
int Pipe(int ends[2]) { return _pipe(ends, 4096, _O_BINARY); }
int Dup(int descriptor) { return _dup(descriptor); }
int Dup2(int from, int to) { return _dup2(from, to); }
int Close(int descriptor) { return _close(descriptor); }
#else
int Pipe(int ends[2]) { return pipe(ends); }
int Dup(int descriptor) { return dup(descriptor); }
int Dup2(int from, int to) { return dup2(from, to); }
int Close(int descriptor) { return close(descriptor); }
#endif

// The reader that every run of these tests goes through, and the outcome
// that each fills, as a caller that keeps one of each for its whole life
// would.
D88File g_reader;
RunOutcome g_outcome;

// What the caller does about standard output's error mark after a run.
enum class ErrorMark { CLEARED, LEFT };

// Runs CutImage in `dir` with standard output on a pipe whose reader has
// gone, where every write fails, or as the test program has it.
int CutImageIn(const fs::path& dir, const fs::path& image, bool brokenOutput, ErrorMark mark = ErrorMark::CLEARED)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    std::fflush(stdout);
    const int saved = Dup(1);
    if (brokenOutput) {
        int ends[2];
        EXPECT_EQ(0, Pipe(ends));
        Close(ends[0]);
        Dup2(ends[1], 1);
        Close(ends[1]);
    }
    const int status = CutImage(g_reader, image.string().c_str(), g_outcome);
    std::fflush(stdout);
    Dup2(saved, 1);
    Close(saved);
    if (mark == ErrorMark::CLEARED) {
        std::clearerr(stdout);
    }
    fs::current_path(before);
    return status;
}

class RunAfterAFailedOneTest : public ::testing::TestWithParam<ErrorMark> {};

// Cause: the failure of standard output was noted once and never cleared,
// so a clean run after one whose standard output failed still exited 2 and
// told the old failure. Fix: every run starts from a state of its own. The
// C library's error mark on standard output outlives a run whose lines
// could not be written, and a caller need not clear it either.
TEST_P(RunAfterAFailedOneTest, IsClean)
{
    TakeWriteSignalsAsErrors();
    const ScratchDir dir;
    const fs::path image = dir / "image.d88";
    WriteFile(image, StandardDisk(80).Build());
    fs::create_directory(dir / "first");
    fs::create_directory(dir / "second");

    EXPECT_EQ(EXIT_INCOMPLETE, CutImageIn(dir / "first", image, true, GetParam()));
    if (GetParam() == ErrorMark::LEFT) {
        ASSERT_NE(0, std::ferror(stdout)) << "the failed run left no mark to forget";
    }
    EXPECT_EQ(EXIT_ALL_EXTRACTED, CutImageIn(dir / "second", image, false));
    // Both runs wrote all five extracts.
    EXPECT_EQ(ListDir(dir / "first"), ListDir(dir / "second"));
    EXPECT_EQ(5u, ListDir(dir / "second").size());
}

INSTANTIATE_TEST_SUITE_P(ErrorMarks, RunAfterAFailedOneTest, ::testing::Values(ErrorMark::CLEARED, ErrorMark::LEFT),
                         [](const ::testing::TestParamInfo<ErrorMark>& info) {
                             return std::string(info.param == ErrorMark::CLEARED ? "MarkCleared" : "MarkLeft");
                         });

// The page, the fuzz target and the benchmark hand CutImage a reader that
// they used before. Whatever range of sector numbers it was left with, the
// table's runs go on from sector 16 of a track to sector 1 of the next.
TEST(CutImageTest, AReaderLeftWithSectorsOneToEightStillCutsSixteenATrack)
{
    const ScratchDir dir;
    const fs::path image = dir / "image.d88";
    WriteFile(image, StandardDisk(80).Build());
    fs::create_directory(dir / "out");

    g_reader.SetSectorRange(1, 8);
    EXPECT_EQ(EXIT_ALL_EXTRACTED, CutImageIn(dir / "out", image, false));
    const Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    EXPECT_EQ(expected.files.size(), ListDir(dir / "out").size());
    for (const auto& [name, bytes] : expected.files) {
        EXPECT_TRUE(BytesEqual(bytes, ReadFile(dir / "out" / name).value_or(Bytes()))) << name;
    }
}

// The outcome is data that a caller reads: a second run into the same
// outcome gives that run's own rows and status, nothing of the first.
TEST(CutImageTest, ASecondRunIntoTheSameOutcomeHoldsOnlyItsOwnRows)
{
    const ScratchDir dir;
    const fs::path partial = dir / "partial.d88";
    const fs::path whole = dir / "whole.d88";
    WriteFile(partial, StandardDisk(20).Build());  // OP's track alone
    WriteFile(whole, StandardDisk(80).Build());
    fs::create_directory(dir / "first");
    fs::create_directory(dir / "second");

    EXPECT_EQ(EXIT_INCOMPLETE, CutImageIn(dir / "first", partial, false));
    EXPECT_TRUE(g_outcome.opened);
    ASSERT_EQ(CUT_ROW_COUNT, g_outcome.rowCount);
    EXPECT_EQ(ExtractResult::WRITTEN, g_outcome.rows[0].result);
    for (int32_t i = 1; i < CUT_ROW_COUNT; ++i) {
        EXPECT_EQ(ExtractResult::NOT_FOUND, g_outcome.rows[i].result) << i;
        EXPECT_EQ(0, g_outcome.rows[i].delivered) << i;
    }

    EXPECT_EQ(EXIT_ALL_EXTRACTED, CutImageIn(dir / "second", whole, false));
    EXPECT_EQ(EXIT_ALL_EXTRACTED, g_outcome.status);
    EXPECT_TRUE(g_outcome.opened);
    EXPECT_FALSE(g_outcome.noDiskImage);
    EXPECT_FALSE(g_outcome.notAnImage);
    EXPECT_EQ(0, g_outcome.readError);
    ASSERT_EQ(CUT_ROW_COUNT, g_outcome.rowCount);
    for (int32_t i = 0; i < CUT_ROW_COUNT; ++i) {
        EXPECT_EQ(ExtractResult::WRITTEN, g_outcome.rows[i].result) << i;
        EXPECT_EQ(g_outcome.rows[i].wanted, g_outcome.rows[i].delivered) << i;
        EXPECT_STREQ(CUT_ROWS[static_cast<size_t>(i)].name, g_outcome.rows[i].name);
    }
}

// A caller that has no path gets an open failure with a reason of its own.
TEST(CutImageTest, ANullPathIsAnOpenFailureWithAReason)
{
    EXPECT_EQ(EXIT_USAGE_OR_OPEN, CutImage(g_reader, nullptr, g_outcome));
    EXPECT_FALSE(g_outcome.opened);
    EXPECT_NE(0, g_outcome.openFailure.error);
    EXPECT_STRNE(std::strerror(0), g_outcome.openFailure.text);
    EXPECT_STREQ(std::strerror(g_outcome.openFailure.error), g_outcome.openFailure.text);
}

#ifndef _WIN32

// Cause: to learn the terminal's character set, the open failure's line set
// the locale's character type from the environment and then to "C", so a
// caller at C.UTF-8 was at "C" after a run on a missing image. Fix: the
// environment's locale is read into an object of its own, and the
// process's locale is never changed.
TEST(CutImageTest, TheCallersLocaleIsKeptThroughEveryRun)
{
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale C.UTF-8 here";
    }
    const std::string kept = std::setlocale(LC_CTYPE, nullptr);
    // Standard error on a terminal, where the line's form depends on the
    // environment's locale, which says otherwise than the caller's.
    int terminal = -1;
    int user = -1;
    ASSERT_EQ(0, openpty(&terminal, &user, nullptr, nullptr, nullptr));
    const char* const before = std::getenv("LC_ALL");
    const std::string environment = before != nullptr ? before : "";
    setenv("LC_ALL", "C", 1);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(user, 2);
    const ScratchDir dir;
    static RunOutcome outcome;
    const std::string missing = (dir / "missing.d88").string();
    const fs::path image = dir / "image.d88";
    WriteFile(image, StandardDisk(80).Build());
    fs::create_directory(dir / "out");
    const int first = CutImage(g_reader, missing.c_str(), outcome);
    const std::string afterTheFirst = std::setlocale(LC_CTYPE, nullptr);
    const int second = CutImageIn(dir / "out", image, false);
    const std::string afterTheSecond = std::setlocale(LC_CTYPE, nullptr);
    const int third = CutImage(g_reader, missing.c_str(), outcome);
    const std::string afterTheThird = std::setlocale(LC_CTYPE, nullptr);
    dup2(saved, 2);
    close(saved);
    close(user);
    close(terminal);
    if (before != nullptr) {
        setenv("LC_ALL", environment.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    (void)std::setlocale(LC_CTYPE, "C");

    EXPECT_EQ(EXIT_USAGE_OR_OPEN, first);
    EXPECT_EQ(EXIT_ALL_EXTRACTED, second);
    EXPECT_EQ(EXIT_USAGE_OR_OPEN, third);
    EXPECT_EQ(kept, afterTheFirst);
    EXPECT_EQ(kept, afterTheSecond);
    EXPECT_EQ(kept, afterTheThird);
}

#endif

}  // namespace
}  // namespace d88test
