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

// Runs the program on `image` in `dir` with standard error on a new
// terminal and returns what the terminal showed, its line ends made plain
// again. `locales`, when not empty, is where the program finds its locales.
std::string RunOnATerminal(const std::string& image, const char* locale, const std::string& locales, int& status,
                           const fs::path& dir = "/")
{
    const char* const argv[] = {D88CUT_PATH, image.c_str(), nullptr};
    const std::string all = std::string("LC_ALL=") + locale;
    const std::string path = "LOCPATH=" + locales;
    std::vector<const char*> envp = {all.c_str()};
    if (!locales.empty()) {
        envp.push_back(path.c_str());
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
        // Only standard error stays on the terminal.
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 1) < 0 || chdir(dir.c_str()) != 0) {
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
