// Every system call of a clean run failed in turn, one per run, with strace's
// fault injection, which works on the built program as it is. Whatever fails,
// the program is not killed, never writes anything but its five extracts,
// never changes the image, exits 0 only after a complete run, and otherwise
// names the file concerned and the system's reason on standard error; an
// extract that no line mentions is whole and correct.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "tests/harness/ToolRun.h"

namespace d88test {
namespace {

struct SweepCase {
    const char* syscall;
    int error;
    const char* errorName;
};

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info)
{
    return std::string(info.param.syscall) + "_" + info.param.errorName;
}

// The calls through which the program meets files, with the errors that
// such calls fail with in practice.
const SweepCase CASES[] = {
    {"openat", EACCES, "EACCES"}, {"openat", EMFILE, "EMFILE"},
    {"read", EIO, "EIO"},         {"lseek", EIO, "EIO"},
    {"write", ENOSPC, "ENOSPC"},  {"write", EIO, "EIO"},
    {"close", EIO, "EIO"},        {"newfstatat", EIO, "EIO"},
    {"fstat", EIO, "EIO"},
};

std::string FindStrace()
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / "strace";
        if (fs::exists(candidate)) {
            return candidate.string();
        }
    }
    return "";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class FaultInjectionSweep : public ::testing::TestWithParam<SweepCase> {
protected:
    void SetUp() override
    {
        strace = FindStrace();
        if (strace.empty()) {
            GTEST_SKIP() << "strace is not installed (Debian package strace); the sweep needs it";
        }
    }

    // How many times a clean run makes the call.
    int CountCalls(const std::string& syscall)
    {
        ToolRun tool;
        WriteFile(tool.ImagePath(), image);
        const fs::path trace = tool.In() / "trace";
        const ProgramResult result = RunProgramDirectly(
            strace, {"-qq", "-o", trace.string(), "-e", "trace=" + syscall, D88CUT_PATH, tool.ImagePath()},
            tool.Out());
        EXPECT_EQ(0, result.exitStatus) << result.err;
        const Bytes traced = ReadFile(trace).value_or(Bytes());
        int count = 0;
        for (const std::string& line : Lines(std::string(traced.begin(), traced.end()))) {
            count += line.rfind(syscall + "(", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    std::string strace;
    const Bytes image = StandardDisk(80).Build();
    const Expected clean = ExpectFromStandardDisk(EVERY_SECTOR);
};

TEST_P(FaultInjectionSweep, EveryFailureIsToldAndHarmsNothing)
{
    const SweepCase& c = GetParam();
    const int calls = CountCalls(c.syscall);
    if (calls == 0) {
        GTEST_SKIP() << "a clean run makes no " << c.syscall << " call on this system";
    }
    const std::string reason = std::strerror(c.error);
    int loaderFailures = 0;
    int openFailures = 0;
    int reported = 0;
    int unnoticed = 0;

    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(::testing::Message() << c.syscall << " call " << n << " of " << calls << " fails with "
                                          << c.errorName);
        ToolRun tool;
        WriteFile(tool.ImagePath(), image);
        const std::string inject = "inject=" + std::string(c.syscall) + ":error=" + c.errorName +
                                   ":when=" + std::to_string(n);
        const ProgramResult result = RunProgramDirectly(
            strace, {"-qq", "-o", "/dev/null", "-e", inject, D88CUT_PATH, tool.ImagePath()}, tool.Out());

        ASSERT_NE(-1, result.exitStatus) << "killed by a signal; stderr:\n" << result.err;
        EXPECT_EQ(image, ReadFile(tool.ImagePath()).value_or(Bytes())) << "the image changed";
        const std::set<std::string> entries = ListDir(tool.Out());
        for (const std::string& entry : entries) {
            EXPECT_EQ(1u, clean.files.count(entry)) << "unexpected file " << entry;
        }

        if (result.exitStatus == 127 && result.err.find("error while loading shared libraries") != std::string::npos) {
            ++loaderFailures;  // the dynamic loader's, before the program ran
            continue;
        }
        if (result.exitStatus == 0) {
            // Only a run that is complete in every respect may say so.
            EXPECT_EQ("", result.err);
            EXPECT_EQ(clean.out, result.out);
            for (const auto& [name, bytes] : clean.files) {
                EXPECT_EQ(bytes, ReadFile(tool.Out() / name).value_or(Bytes())) << name;
            }
            ++unnoticed;
            continue;
        }
        if (result.exitStatus == 1) {
            // The image itself could not be opened or its first header not
            // read: the tool's fixed message, and nothing written.
            EXPECT_EQ(OPEN_FAILURE, result.err);
            EXPECT_TRUE(entries.empty());
            ++openFailures;
            continue;
        }
        ASSERT_EQ(2, result.exitStatus) << result.err;
        ++reported;

        // At least one line names a file (an extract, the image or standard
        // output) and the system's reason.
        bool named = false;
        std::set<std::string> mentioned;
        for (const std::string& line : Lines(result.err)) {
            EXPECT_EQ(0u, line.rfind("d88cut: ", 0)) << line;
            for (const auto& [name, bytes] : clean.files) {
                if (line.rfind("d88cut: " + name + ": ", 0) == 0) {
                    mentioned.insert(name);
                }
            }
            const bool namesAFile = line.rfind("d88cut: " + tool.ImagePath() + ": ", 0) == 0 ||
                                    line.rfind("d88cut: standard output: ", 0) == 0 ||
                                    mentioned.count(line.substr(8, line.find(':', 8) - 8)) == 1;
            named = named || (namesAFile && line.find(reason) != std::string::npos);
        }
        EXPECT_TRUE(named) << "no line names the file and the reason \"" << reason << "\":\n" << result.err;
        for (const auto& [name, bytes] : clean.files) {
            if (mentioned.count(name) == 0) {
                EXPECT_EQ(bytes, ReadFile(tool.Out() / name).value_or(Bytes())) << name << " is not mentioned";
            }
        }
        if (testing::Test::HasFailure()) {
            return;  // one failing call is enough to look at
        }
    }
    std::cout << "[  SWEEP   ] " << c.syscall << " " << c.errorName << ": " << calls << " faults injected: "
              << reported << " reported (status 2), " << openFailures << " as an image that cannot be opened, "
              << loaderFailures << " in the dynamic loader, " << unnoticed << " without effect on the result\n";
    RecordProperty("faults_injected", calls);
}

INSTANTIATE_TEST_SUITE_P(EachCall, FaultInjectionSweep, ::testing::ValuesIn(CASES), CaseName);

}  // namespace
}  // namespace d88test
