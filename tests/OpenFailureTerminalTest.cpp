// SPDX-License-Identifier: BSD-2-Clause
// The open-failure line as a person reads it: on a terminal it is written
// in the terminal's character set, while a file or a pipe gets the fixed
// Shift-JIS bytes that the tool has always written there. And a terminal
// that is standard error gets the lines alone, never an extract.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/harness/ToolRun.h"

extern char** environ;  // the test's own environment

namespace d88test {
namespace {

struct TerminalCase {
    const char* name;
    const char* locale;     // LC_ALL for the program
    std::string japanese;   // what stands before the plain line
    // The locale is made for the test from these sources by localedef, in
    // a folder of its own that LOCPATH names; none when null.
    const char* source = nullptr;
    const char* charmap = nullptr;
};

// ファイルをオープンできません. in UTF-8.
const char UTF8_LINE[] =
    "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE3\x82\xAA\xE3\x83\xBC\xE3\x83\x97\xE3\x83\xB3"
    "\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93.\n";

// ファイルをオープンできません. in EUC-JP.
const char EUC_JP_LINE[] =
    "\xA5\xD5\xA5\xA1\xA5\xA4\xA5\xEB\xA4\xF2\xA5\xAA\xA1\xBC\xA5\xD7\xA5\xF3\xA4\xC7\xA4\xAD\xA4\xDE\xA4\xBB\xA4\xF3.\n";

// Runs the program with `argument` in `dir`, with `variables` as its whole
// environment and a new terminal as its standard error, and as its
// standard output too when `outputShown`; returns what the terminal
// showed, its line ends made plain again.
std::string ShownOnATerminal(const std::string& argument, const std::vector<std::string>& variables, bool outputShown,
                             int& status, const fs::path& dir = "/")
{
    const char* const argv[] = {D88CUT_PATH, argument.c_str(), nullptr};
    std::vector<const char*> envp;
    for (const std::string& variable : variables) {
        envp.push_back(variable.c_str());
    }
    // The sanitizers' options say how a build under test reports, not what
    // the program does: they are handed on.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        for (const char* options : {"ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS="}) {
            if (std::strncmp(*variable, options, std::strlen(options)) == 0) {
                envp.push_back(*variable);
            }
        }
    }
    envp.push_back(nullptr);
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || (!outputShown && dup2(null, 1) < 0) || chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        execve(D88CUT_PATH, const_cast<char* const*>(argv), const_cast<char* const*>(envp.data()));
        _exit(127);
    }
    std::string shown;
    if (child > 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0) {
                shown.append(buffer, static_cast<size_t>(got));
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                break;  // EIO once the program has closed its end
            }
        }
        int wstatus = 0;
        waitpid(child, &wstatus, 0);
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        close(master);
    }
    std::string plain;
    for (const char c : shown) {
        if (c != '\r') {
            plain += c;
        }
    }
    return plain;
}

// Runs the program on `image` in `dir` with standard error on a new
// terminal and returns what the terminal showed, its line ends made plain
// again. `locales`, when not empty, is where the program finds its locales.
std::string RunOnATerminal(const std::string& image, const char* locale, const std::string& locales, int& status,
                           const fs::path& dir = "/")
{
    std::vector<std::string> variables = {std::string("LC_ALL=") + locale};
    if (!locales.empty()) {
        variables.push_back("LOCPATH=" + locales);
    }
    return ShownOnATerminal(image, variables, false, status, dir);
}

class OpenFailureOnATerminalTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(OpenFailureOnATerminalTest, IsWrittenInTheTerminalsCharacterSet)
{
    if (RunsWrapped()) {
        GTEST_SKIP() << "the program runs under a wrapper or an emulator here, which the terminal would see too";
    }
    ToolRun tool;
    std::string locales;
    if (GetParam().source != nullptr) {
        locales = (tool.In() / "locales").string();
        fs::create_directory(locales);
        const std::string made = locales + "/" + GetParam().locale;
        // -c: a charmap that lacks some of the source's characters still
        // gives a locale, with a warning and status 1.
        const ProgramResult result = RunProgramDirectly(
            "localedef", {"-c", "-i", GetParam().source, "-f", GetParam().charmap, made}, tool.In());
        if (!fs::is_directory(made)) {
            GTEST_SKIP() << (result.exitStatus == 127 ? std::string("localedef is not installed")
                                                      : "localedef cannot make " + std::string(GetParam().locale) +
                                                            " here (charmap " + GetParam().charmap +
                                                            " or locale " + GetParam().source + " missing?): " +
                                                            result.err);
        }
    }
    const std::string missing = tool.In().string() + "/standrd.d88";
    int status = -1;
    const std::string shown = RunOnATerminal(missing, GetParam().locale, locales, status);
    EXPECT_EQ(1, status);
    EXPECT_EQ(GetParam().japanese + CannotOpenLine(missing, std::strerror(ENOENT)), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, OpenFailureOnATerminalTest,
    ::testing::Values(TerminalCase{"Utf8", "C.UTF-8", UTF8_LINE},
                      // No Japanese in the terminal's characters: the plain line alone.
                      TerminalCase{"Ascii", "C", ""},
                      // Shift-JIS by either of its names: the tool's own bytes.
                      TerminalCase{"ShiftJis", "ja_JP.SJIS", OPEN_FAILURE, "ja_JP", "SHIFT_JIS"},
                      TerminalCase{"Windows31J", "ja_JP.WINDOWS-31J", OPEN_FAILURE, "ja_JP", "WINDOWS-31J"},
                      // EUC-JP, and Microsoft's form of it: the same words in EUC-JP.
                      TerminalCase{"EucJp", "ja_JP.eucJP", EUC_JP_LINE, "ja_JP", "EUC-JP"},
                      TerminalCase{"EucJpMs", "ja_JP.EUC-JP-MS", EUC_JP_LINE, "ja_JP", "EUC-JP-MS"},
                      // Character sets whose names come near those above, and
                      // which hold no Japanese.
                      TerminalCase{"Big5", "zh_TW.BIG5", "", "zh_TW", "BIG5"},
                      TerminalCase{"Viscii", "vi_VN.VISCII", "", "vi_VN", "VISCII"},
                      TerminalCase{"Tcvn", "vi_VN.TCVN", "", "vi_VN", "TCVN5712-1"},
                      TerminalCase{"Rk1048", "kk_KZ.RK1048", "", "kk_KZ", "RK1048"},
                      TerminalCase{"DecMcs", "en_US.DEC-MCS", "", "en_US", "DEC-MCS"},
                      // A locale that the system does not have.
                      TerminalCase{"NotInstalled", "xx_YY.UTF-8", ""}),
    [](const ::testing::TestParamInfo<TerminalCase>& info) { return std::string(info.param.name); });

// The help as a person reads it on a terminal: in Japanese where the first
// of LC_ALL, LC_MESSAGES and LANG that is set and not empty names ja_JP in
// UTF-8, whether or not that locale is installed; in English otherwise.
struct HelpCase {
    const char* name;
    std::vector<std::string> variables;
    bool japanese;
};

const std::string ENGLISH_HELP = std::string("Usage: ") + D88CUT_PATH +
                                 " [d88file]\n"
                                 "Cuts the five fixed extracts OP, OVER, END, DEMO1 and DEMO2 out of the first\n"
                                 "disk image of a D88 floppy-disk image file into the current directory;\n"
                                 "a file whose name begins with '-' is named as ./-name.\n"
                                 "the manual page d88cut(1) tells more.\n";
const std::string JAPANESE_HELP = std::string("使い方: ") + D88CUT_PATH +
                                  " [d88file]\n"
                                  "D88 形式のフロッピーディスクイメージファイルの最初のディスクイメージから、\n"
                                  "決まった 5 つの部分（OP、OVER、END、DEMO1、DEMO2）を切り出して、\n"
                                  "現在のフォルダーにファイルとして書き出します。\n"
                                  "名前が「-」で始まるファイルは、./-name のように指定します。\n"
                                  "詳しくは、マニュアルページ d88cut(1) を参照してください。\n";

class HelpOnATerminalTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpOnATerminalTest, IsInTheUsersLanguage)
{
    if (RunsWrapped()) {
        GTEST_SKIP() << "the program runs under a wrapper or an emulator here, which the terminal would see too";
    }
    for (const char* option : {"--help", "-h"}) {
        int status = -1;
        const std::string shown = ShownOnATerminal(option, GetParam().variables, true, status);
        EXPECT_EQ(0, status) << option;
        EXPECT_EQ(GetParam().japanese ? JAPANESE_HELP : ENGLISH_HELP, shown) << option;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, HelpOnATerminalTest,
    ::testing::Values(HelpCase{"Lang", {"LANG=ja_JP.UTF-8"}, true},
                      HelpCase{"LcMessages", {"LC_MESSAGES=ja_JP.UTF-8"}, true},
                      HelpCase{"LcAll", {"LC_ALL=ja_JP.utf8"}, true},
                      HelpCase{"AModifierAfterTheCharacterSet", {"LANG=ja_JP.UTF-8@cjknarrow"}, true},
                      HelpCase{"AnEmptyLcAllIsPassedOver", {"LC_ALL=", "LANG=ja_JP.UTF-8"}, true},
                      HelpCase{"LcAllComesFirst", {"LC_ALL=C", "LANG=ja_JP.UTF-8"}, false},
                      HelpCase{"LcMessagesBeforeLang", {"LC_MESSAGES=en_US.UTF-8", "LANG=ja_JP.UTF-8"}, false},
                      HelpCase{"LcCtypeIsNoLanguage", {"LC_CTYPE=ja_JP.UTF-8"}, false},
                      // Japanese in another character set than UTF-8.
                      HelpCase{"EucJp", {"LANG=ja_JP.eucJP"}, false},
                      HelpCase{"NoCharacterSet", {"LANG=ja_JP"}, false},
                      HelpCase{"NoLanguage", {}, false}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

// Cause: only regular files and block devices were compared with the
// standard streams, so with standard error on a terminal an output linked
// to /proc/self/fd/2 put its 12800 bytes on the terminal. Fix: an output
// that is the terminal of standard error is not written.
TEST(AnOutputThatIsTheTerminalTest, IsNotWritten)
{
    if (RunsWrapped()) {
        GTEST_SKIP() << "the program runs under a wrapper or an emulator here, which the terminal would see too";
    }
    ToolRun tool;
    WriteFile(tool.ImagePath(), StandardDisk(80).Build());
    fs::create_symlink("/proc/self/fd/2", tool.Out() / "OVER");
    int status = -1;
    const std::string shown = RunOnATerminal(tool.ImagePath(), "C.UTF-8", "", status, tool.Out());
    EXPECT_EQ(2, status);
    EXPECT_EQ("d88cut: OVER: is standard error; not written\n", shown);
    EXPECT_TRUE(fs::is_symlink(tool.Out() / "OVER"));
}

// Through a pipe, as scripts and logs take it, the fixed 30 bytes stay,
// whatever the locale says.
TEST(OpenFailureThroughAPipeTest, IsTheShiftJisBytes)
{
    ToolRun tool;
    const std::string missing = tool.In().string() + "/standrd.d88";
    tool.Check(tool.RunWithArgs({missing}), ExpectOpenFailure(missing, std::strerror(ENOENT)));
    EXPECT_EQ(30u, OPEN_FAILURE.size());
}

}  // namespace
}  // namespace d88test
