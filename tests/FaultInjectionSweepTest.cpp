// Every system call of a clean run failed in turn, one per run, with strace's
// fault injection, which works on the built program as it is. Whatever fails,
// the program is not killed, never writes anything but its five extracts,
// never changes the image, exits 0 only after a complete run, and otherwise
// names the file concerned and the system's reason on standard error. No
// extract ever holds a wrong byte: one that no line mentions is whole, and
// one that a line mentions holds the right bytes as far as it goes, zero
// where its line says the rest was zero-filled. The image is one in which
// no 16-byte stretch equals another, so that a byte read from the wrong
// place of the file shows. Two of the outputs exist before each run, with
// bytes of an earlier one: a row whose file could not be made ready for
// writing leaves such a file as it was and creates none.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

#include "images/MadeImages.h"
#include "tests/harness/ToolRun.h"
#include "tests/model/ByteMatch.h"

namespace d88test {
namespace {

struct SweepCase {
    const char* syscall;
    int error;
    const char* errorName;
    const char* label = "";  // told apart from another case of the same call and error
    // A fault injected besides, in every run: a call that a clean run does
    // not make, but a failing one does.
    const char* besides = nullptr;
};

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info)
{
    return std::string(info.param.syscall) + "_" + info.param.errorName + info.param.label;
}

// The calls through which the program meets files, with the errors that
// such calls fail with in practice.
const SweepCase CASES[] = {
    {"openat", EACCES, "EACCES"}, {"openat", EMFILE, "EMFILE"},
    {"read", EIO, "EIO"},         {"lseek", EIO, "EIO"},
    {"write", ENOSPC, "ENOSPC"},  {"write", EIO, "EIO"},
    {"close", EIO, "EIO"},        {"newfstatat", EIO, "EIO"},
    {"fstat", EIO, "EIO"},        {"fcntl", ENOMEM, "ENOMEM"},
    {"fcntl", EINTR, "EINTR"},    {"ftruncate", EIO, "EIO"},
    {"unlink", EIO, "EIO"},       {"unlinkat", EIO, "EIO"},
    // A failed seek or read makes the reader's stream anew through a
    // duplicate of its descriptor; here that fails too, and the stream is lost.
    {"lseek", EIO, "EIO", "_DupFailing", "inject=dup:error=EMFILE"},
    {"read", EIO, "EIO", "_DupFailing", "inject=dup:error=EMFILE"},
};

std::string FindStrace()
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / "strace";
        // A folder on PATH that this user may not search, as in a package
        // build under another user with root's PATH, holds no strace for it.
        std::error_code unreadable;
        if (fs::exists(candidate, unreadable)) {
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
        Prepare(tool);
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

    // The image, and the outputs left by an earlier run.
    void Prepare(const ToolRun& tool) const
    {
        WriteFile(tool.ImagePath(), image);
        for (const auto& [name, bytes] : earlier) {
            WriteFile(tool.Out() / name, bytes);
        }
    }

    std::vector<std::string> StraceArguments(const std::string& inject, const ToolRun& tool) const
    {
        std::vector<std::string> arguments = {"-qq", "-o", "/dev/null", "-e", inject};
        if (GetParam().besides != nullptr) {
            arguments.insert(arguments.end(), {"-e", GetParam().besides});
        }
        arguments.insert(arguments.end(), {D88CUT_PATH, tool.ImagePath()});
        return arguments;
    }

    // The same fault again, with standard error on a file as in
    // `d88cut img.d88 2>err.log`: a run that fails says why there too.
    // Only a run that could not tell which file the image is, which the
    // run through pipes shows as every output refused, must leave the log
    // empty, for the log may then be the image.
    void CheckToldInALog(const ToolRun& piped, const std::string& inject, const ProgramResult& throughPipes)
    {
        ToolRun tool;
        Prepare(tool);
        const fs::path log = tool.In() / "err.log";
        Streams streams;
        streams.err = StandardError::APPENDED_TO_FILE;
        streams.file = log.string();
        const ProgramResult result = RunProgram(strace, StraceArguments(inject, tool), tool.Out(), "", false, streams);
        (void)piped;
        const Bytes logged = ReadFile(log).value_or(Bytes());
        const std::string told(logged.begin(), logged.end());
        size_t refused = 0;
        for (const std::string& line : Lines(throughPipes.err)) {
            refused += line.find(": cannot create the file: ") != std::string::npos ? 1 : 0;
        }
        if (refused == clean.files.size()) {
            EXPECT_EQ("", told) << "the log may be the image";
        } else if (result.exitStatus == 2) {
            EXPECT_NE("", told) << "a run that failed told nothing in its log";
        }
    }

    std::string strace;
    const Bytes image = d88images::DecoyImage();
    const Expected clean = ExpectFromStandardDisk(EVERY_SECTOR);
    const std::map<std::string, Bytes> earlier = {{"OP", Filled(100, 0x4F)}, {"END", Filled(5000, 0x45)}};
};

// The extract `name` as the run left it, against its right bytes: equal
// when no line of `err` mentions it; otherwise the right bytes as far as
// the file goes, and zero past the count that its short-read line gives.
::testing::AssertionResult NoWrongByte(const std::string& name, const Bytes& right, const Bytes& written,
                                       const std::string& err, bool mentioned)
{
    if (!mentioned) {
        return BytesEqual(right, written);
    }
    if (written.size() > right.size()) {
        return ::testing::AssertionFailure() << written.size() << " bytes, more than the " << right.size()
                                             << " of the extract";
    }
    Bytes expected(right.begin(), right.begin() + static_cast<long>(written.size()));
    const std::string shortRead = "d88cut: " + name + ": only ";
    const size_t line = err.find(shortRead);
    if (line != std::string::npos) {
        const size_t delivered = std::stoul(err.substr(line + shortRead.size()));
        for (size_t i = delivered; i < expected.size(); ++i) {
            expected[i] = 0;
        }
    }
    return BytesEqual(expected, written);
}

// Whether a line of `err` says that the row `name` wrote nothing: its first
// sector was not found, its file could not be made ready, or it was refused.
bool LeftUntouched(const std::string& name, const std::string& err)
{
    const std::string subject = "d88cut: " + name + ": ";
    for (const std::string& line : Lines(err)) {
        if (line.rfind(subject, 0) != 0) {
            continue;
        }
        const auto endsWith = [&line](const std::string& end) {
            return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
        };
        if (line.rfind(subject + "cannot create the file: ", 0) == 0 || line.find(" not found on the disk") != std::string::npos ||
            endsWith("; not written") || endsWith("; not overwritten")) {
            return true;
        }
    }
    return false;
}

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
        Prepare(tool);
        const std::string inject = "inject=" + std::string(c.syscall) + ":error=" + c.errorName +
                                   ":when=" + std::to_string(n);
        // Through pipes: a failure that keeps the image's identity unknown
        // would otherwise leave standard output and standard error, files
        // on a disk, taken as possibly the image, and nothing told.
        const ProgramResult result = RunProgramThroughPipes(strace, StraceArguments(inject, tool), tool.Out());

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
            // read: the tool's fixed message and the reason, and nothing
            // written.
            EXPECT_EQ(OPEN_FAILURE + CannotOpenLine(tool.ImagePath(), reason), result.err);
            EXPECT_EQ(earlier.size(), entries.size());
            for (const auto& [name, bytes] : earlier) {
                EXPECT_EQ(bytes, ReadFile(tool.Out() / name).value_or(Bytes())) << name;
            }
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
            const std::optional<Bytes> written = ReadFile(tool.Out() / name);
            // A row that wrote nothing left its file as it was before the run.
            if (LeftUntouched(name, result.err)) {
                const auto before = earlier.find(name);
                if (before == earlier.end()) {
                    EXPECT_FALSE(written.has_value()) << name << " was left behind by a row that created nothing";
                } else {
                    EXPECT_TRUE(written.has_value() && BytesEqual(before->second, *written))
                        << name << " was changed by a row that wrote nothing";
                }
                continue;
            }
            if (written.has_value() || mentioned.count(name) == 0) {
                EXPECT_TRUE(NoWrongByte(name, bytes, written.value_or(Bytes()), result.err, mentioned.count(name) == 1))
                    << name << (mentioned.count(name) == 1 ? " is mentioned" : " is not mentioned") << "; stderr:\n"
                    << result.err;
            }
        }
        CheckToldInALog(tool, inject, result);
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

// The number of the first relative seek that a clean run of the tool on
// `image` makes: where the walk over the disks seeks past the end of the
// file, the C library gets there by a seek to a block's start, a read of
// the block and a relative seek. 0 when it makes none.
int FirstRelativeSeek(const std::string& strace, const Bytes& image)
{
    ToolRun traced;
    WriteFile(traced.ImagePath(), image);
    const fs::path trace = traced.In() / "trace";
    EXPECT_EQ(0, RunProgramDirectly(strace, {"-qq", "-o", trace.string(), "-e", "trace=lseek", D88CUT_PATH,
                                             traced.ImagePath()},
                                    traced.Out())
                     .exitStatus);
    const Bytes traceBytes = ReadFile(trace).value_or(Bytes());
    int seeks = 0;
    for (const std::string& line : Lines(std::string(traceBytes.begin(), traceBytes.end()))) {
        if (line.rfind("lseek(", 0) == 0) {
            ++seeks;
            if (line.find("SEEK_CUR") != std::string::npos) {
                return seeks;
            }
        }
    }
    return 0;
}

// The relative seek of the walk over the disks, made to fail.
class FailedSeekTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strace = FindStrace();
        if (strace.empty()) {
            GTEST_SKIP() << "strace is not installed (Debian package strace); the test needs it";
        }
        relativeSeek = FirstRelativeSeek(strace, image);
        if (relativeSeek == 0) {
            GTEST_SKIP() << "this C library seeks past the end without a relative seek";
        }
    }

    std::string strace;
    const Bytes image = d88images::DecoyImage();
    int relativeSeek = 0;
};

// Cause: a seek that failed inside the C library after it had refilled the
// stream's buffer left the library believing that the buffer held the start
// of the file, so the disk header and every extract were read from the
// wrong place. Fix: after any failed call the stream is made anew.
TEST_F(FailedSeekTest, OneFailedSeekLeavesNoExtractWithWrongBytes)
{
    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    const ProgramResult result = RunProgramDirectly(
        strace,
        {"-qq", "-o", "/dev/null", "-e", "inject=lseek:error=EIO:when=" + std::to_string(relativeSeek), D88CUT_PATH,
         tool.ImagePath()},
        tool.Out());
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.err = ReadErrorLine(tool.ImagePath(), std::strerror(EIO));
    tool.Check(result, expected);
}

// Cause: the image was identified only after its disks had been indexed;
// when a seek failed then and the stream could not be made anew (dup
// failing with EMFILE), the image's identity was lost, and standard output
// and standard error, both files, were taken as possibly the image: status
// 2 and nothing told anywhere. Fix: the reader identifies the file the
// moment it opens it.
TEST_F(FailedSeekTest, AStreamLostWhileTheImageIsIndexedIsStillToldInALog)
{
    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    const fs::path log = tool.In() / "log";
    Streams streams;
    streams.out = StandardOutput::APPENDED_TO_FILE;
    streams.err = StandardError::APPENDED_TO_FILE;
    streams.file = log.string();
    const ProgramResult result = RunProgram(
        strace,
        {"-qq", "-o", "/dev/null", "-e", "inject=lseek:error=EIO:when=" + std::to_string(relativeSeek), "-e",
         "inject=dup:error=EMFILE", D88CUT_PATH, tool.ImagePath()},
        tool.Out(), "", false, streams);
    EXPECT_EQ(2, result.exitStatus);
    EXPECT_EQ(image, ReadFile(tool.ImagePath()).value_or(Bytes()));
    // The seek's own failure is told, not the renewal's after it.
    std::string expected = ReadErrorLine(tool.ImagePath(), std::strerror(EIO));
    for (const CutRow& row : CUT_ROWS) {
        expected += NotFoundLine(row);
    }
    const Bytes logged = ReadFile(log).value_or(Bytes());
    EXPECT_EQ(expected, std::string(logged.begin(), logged.end()));
    EXPECT_EQ(std::set<std::string>(), ListDir(tool.Out()));
}

// Cause: a new output whose C stream could not be made was removed again
// by its name, so a file that another process had renamed onto that name
// in between was deleted. Fix: outputs are written through the descriptor
// that created them, nothing can fail between creating and writing, and no
// output is ever removed.
TEST(RaceTest, AFileRenamedOntoANewOutputIsNeverRemoved)
{
    const std::string strace = FindStrace();
    if (strace.empty()) {
        GTEST_SKIP() << "strace is not installed (Debian package strace); the test needs it";
    }
    const Bytes image = StandardDisk(80).Build();
    // Which openat creates OP, in a run into an empty directory.
    ToolRun traced;
    WriteFile(traced.ImagePath(), image);
    const fs::path trace = traced.In() / "trace";
    ASSERT_EQ(0, RunProgramDirectly(strace, {"-qq", "-o", trace.string(), "-e", "trace=openat", D88CUT_PATH,
                                             traced.ImagePath()},
                                    traced.Out())
                     .exitStatus);
    const Bytes traceBytes = ReadFile(trace).value_or(Bytes());
    int opens = 0;
    int creation = 0;
    for (const std::string& line : Lines(std::string(traceBytes.begin(), traceBytes.end()))) {
        if (line.rfind("openat(", 0) == 0) {
            ++opens;
            if (creation == 0 && line.find("\"OP\"") != std::string::npos && line.find("O_EXCL") != std::string::npos) {
                creation = opens;
            }
        }
    }
    ASSERT_NE(0, creation) << "the trace shows no creation of OP";

    // The run is held for 1.5 s just after it has created OP; meanwhile a
    // file of the user's is renamed onto that name, as `mv -f mine OP` does.
    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    const fs::path mine = tool.In() / "mine";
    const Bytes mineBytes = Filled(77, 0x6D);
    WriteFile(mine, mineBytes);
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        fs::rename(mine, tool.Out() / "OP");
    });
    const fs::path calls = tool.In() / "calls";
    const ProgramResult result = RunProgramDirectly(
        strace,
        // A call is tampered with only where it is traced.
        {"-qq", "-o", calls.string(), "-e", "trace=openat,fcntl,unlink,unlinkat,rename,renameat,renameat2", "-e",
         "inject=openat:delay_exit=1500000:when=" + std::to_string(creation),
         // Every fcntl past the two that look at the standard streams fails:
         // where an output's C stream was made, making it failed here.
         "-e", "inject=fcntl:error=ENOMEM:when=3+", D88CUT_PATH, tool.ImagePath()},
        tool.Out());
    user.join();
    EXPECT_NE(-1, result.exitStatus) << result.err;
    EXPECT_EQ(mineBytes, ReadFile(tool.Out() / "OP").value_or(Bytes())) << "the user's file is gone or changed";
    const Bytes made = ReadFile(calls).value_or(Bytes());
    for (const std::string& line : Lines(std::string(made.begin(), made.end()))) {
        EXPECT_TRUE(line.rfind("openat(", 0) == 0 || line.rfind("fcntl(", 0) == 0) << "the run made " << line;
    }
    const Expected clean = ExpectFromStandardDisk(EVERY_SECTOR);
    for (const auto& [name, bytes] : clean.files) {
        if (name != "OP") {
            EXPECT_EQ(bytes, ReadFile(tool.Out() / name).value_or(Bytes())) << name;
        }
    }
}

// Cause: a standard stream whose flags could not be read (its fcntl
// failed) was taken to be closed, so `>>img.d88` had the cutting lines
// appended to the image. Fix: only a descriptor that the system calls bad
// is closed; one whose flags are unknown is judged by what it leads to.
TEST(UnknownStreamTest, StandardOutputWhoseFlagsCannotBeReadIsNotWrittenIntoTheImage)
{
    const std::string strace = FindStrace();
    if (strace.empty()) {
        GTEST_SKIP() << "strace is not installed (Debian package strace); the test needs it";
    }
    const Bytes image = StandardDisk(80).Build();
    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    Streams streams;
    streams.out = StandardOutput::APPENDED_TO_FILE;
    streams.file = tool.ImagePath();
    const ProgramResult result =
        RunProgram(strace, {"-qq", "-o", "/dev/null", "-e", "inject=fcntl:error=ENOMEM", D88CUT_PATH, tool.ImagePath()},
                   tool.Out(), "", false, streams);
    EXPECT_EQ(2, result.exitStatus);
    EXPECT_TRUE(BytesEqual(image, ReadFile(tool.ImagePath()).value_or(Bytes()))) << "the image changed";
}

struct UnknownImageCase {
    const char* name;
    StandardOutput out;
    StandardError err;
};

class UnknownImageIdentityTest : public ::testing::TestWithParam<UnknownImageCase> {};

// Cause: when the image's own identity could not be read (its fstat
// failed), the outputs were refused, but standard output or standard error
// led to the image was written into it. Fix: a standard stream to a file
// on a disk that cannot be told apart from the image is taken to be it.
TEST_P(UnknownImageIdentityTest, StandardStreamsOnTheImageAreNotWritten)
{
    const std::string strace = FindStrace();
    if (strace.empty()) {
        GTEST_SKIP() << "strace is not installed (Debian package strace); the test needs it";
    }
    const Bytes image = StandardDisk(80).Build();
    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    // The image's identity is the first status asked after it is opened.
    const fs::path trace = tool.In() / "trace";
    ASSERT_EQ(0, RunProgramDirectly(strace, {"-qq", "-o", trace.string(), "-e", "trace=openat,newfstatat,fstat",
                                             D88CUT_PATH, tool.ImagePath()},
                                    tool.Out())
                     .exitStatus);
    const Bytes traceBytes = ReadFile(trace).value_or(Bytes());
    const std::string traced(traceBytes.begin(), traceBytes.end());
    const std::string call = traced.find("newfstatat(") != std::string::npos ? "newfstatat" : "fstat";
    int statusCalls = 0;
    int imageStatus = 0;
    bool imageOpened = false;
    for (const std::string& line : Lines(traced)) {
        if (line.rfind("openat(", 0) == 0 && line.find(tool.ImagePath()) != std::string::npos) {
            imageOpened = true;
        } else if (line.rfind(call + "(", 0) == 0) {
            ++statusCalls;
            if (imageOpened && imageStatus == 0) {
                imageStatus = statusCalls;
            }
        }
    }
    ASSERT_NE(0, imageStatus) << "the trace shows no status of the image";
    fs::remove(trace);
    for (const std::string& name : ListDir(tool.Out())) {
        fs::remove(tool.Out() / name);
    }

    Streams streams;
    streams.file = tool.ImagePath();
    streams.out = GetParam().out;
    streams.err = GetParam().err;
    const ProgramResult result = RunProgram(
        strace, {"-qq", "-o", "/dev/null", "-e", "inject=" + call + ":error=EIO:when=" + std::to_string(imageStatus),
                 D88CUT_PATH, tool.ImagePath()},
        tool.Out(), "", false, streams);

    EXPECT_EQ(2, result.exitStatus);
    EXPECT_TRUE(BytesEqual(image, ReadFile(tool.ImagePath()).value_or(Bytes()))) << "the image changed";
    EXPECT_EQ(std::set<std::string>(), ListDir(tool.Out())) << "no output can be told apart from the image";
    // The other stream goes to a file of the harness, which cannot be told
    // apart from the image either: nothing at all is written, and the
    // status alone tells that the run failed.
    EXPECT_EQ("", result.out);
    EXPECT_EQ("", result.err);
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, UnknownImageIdentityTest,
    ::testing::Values(
        UnknownImageCase{"StandardOutputAppended", StandardOutput::APPENDED_TO_FILE, StandardError::CAPTURED},
        UnknownImageCase{"StandardError", StandardOutput::CAPTURED, StandardError::APPENDED_TO_FILE}),
    [](const ::testing::TestParamInfo<UnknownImageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace d88test
