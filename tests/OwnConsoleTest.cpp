// SPDX-License-Identifier: BSD-2-Clause
// Whether a run waits for Enter before its console window closes: only in
// a console of its own, as Explorer opens one, with someone at it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#else
#include <unistd.h>
#endif

#include "driver/Platform.h"
#include "driver/Report.h"
#include "tests/harness/TestFiles.h"

namespace {

struct ConsoleCase {
    const char* what;
    unsigned processes;
    bool inputIsTheConsole;
    bool waits;
};

class OwnConsoleTest : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(OwnConsoleTest, WaitsOnlyInAConsoleOfItsOwn)
{
    EXPECT_EQ(GetParam().waits, ShouldWaitBeforeClosing(GetParam().processes, GetParam().inputIsTheConsole));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, OwnConsoleTest,
    ::testing::Values(ConsoleCase{"ExplorerDoubleClickOrDrop", 1, true, true},
                      ConsoleCase{"CommandPromptOrPowerShell", 2, true, false},
                      ConsoleCase{"AShellThatStartedAnotherShell", 3, true, false},
                      ConsoleCase{"OwnConsoleWithInputFromAFileOrPipe", 1, false, false},
                      ConsoleCase{"NoConsoleAtAll", 0, false, false}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.what); });

// What the closing lines of a console window of the program's own say,
// in the two languages that Windows may speak to the user, written into a
// file in place of the console: the same bytes, since a file takes them as
// they are.
struct ClosingCase {
    const char* what;
    int status;
    bool japanese;
    const char* folder;  // or null when its name cannot be had
    const char* lines;
};

class ClosingLinesTest : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingLinesTest, SayWhereTheExtractsWentInTheUsersLanguage)
{
    const d88test::ScratchDir dir;
    const std::string log = (dir / "err.log").string();
    std::FILE* file = std::fopen(log.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(fileno(file), 2);
    TellEndInOwnConsole(GetParam().status, GetParam().japanese, GetParam().folder, false);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    const d88test::Bytes told = d88test::ReadFile(log).value_or(d88test::Bytes());
    EXPECT_EQ(std::string(GetParam().lines), std::string(told.begin(), told.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ClosingLinesTest,
    ::testing::Values(
        ClosingCase{"AllInEnglish", 0, false, "C:\\Games",
                    "\nThe five extracts were written to C:\\Games\nPress Enter to close this window.\n"},
        ClosingCase{"AllInJapanese", 0, true, "C:\\Games",
                    "\n5 つのファイルをすべて C:\\Games に書き出しました。\nEnter キーを押すとこのウィンドウが閉じます。\n"},
        ClosingCase{"SomeInJapanese", 2, true, "C:\\Games",
                    "\n完全には書き出せなかったファイルがあります（詳しくは上の表示をご覧ください）。書き出したファイルは "
                    "C:\\Games にあります。\nEnter キーを押すとこのウィンドウが閉じます。\n"},
        ClosingCase{"NothingInJapanese", 1, true, "C:\\Games",
                    "\n何も書き出していません。D88 ファイル（.d88 など）を d88cut.exe にドロップすると切り出します。"
                    "切り出したファイルは、Windows が決める作業フォルダーに書き出されます。\n"
                    "Enter キーを押すとこのウィンドウが閉じます。\n"},
        // A folder whose name cannot be had is named in the line's own language.
        ClosingCase{"AnUntoldFolderInEnglish", 0, false, nullptr,
                    "\nThe five extracts were written to the current folder\nPress Enter to close this window.\n"},
        ClosingCase{"AnUntoldFolderInJapanese", 0, true, nullptr,
                    "\n5 つのファイルをすべて 作業フォルダー に書き出しました。\nEnter キーを押すとこのウィンドウが閉じます。\n"}),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.what); });

}  // namespace
