// SPDX-License-Identifier: BSD-2-Clause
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
// writing leaves such a file as it was and creates none. A fault in a call
// made on an output's file is told as that output's, and every descriptor
// that an output was opened with is closed, whatever failed. Some cases
// fail every call from the chosen one on, on the outputs' files alone, so
// that no retry can get past the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// How a fault falls on the calls of its kind.
enum class Fault {
    ONCE,          // the Nth call fails, and the next one may succeed
    FROM_THEN_ON,  // the Nth and every later one fail, as on a medium gone bad: no retry gets past it
};

// What a fault in a call made on an output's file must come to.
enum class AtAnOutput {
    TOLD,   // status 2, and a line that names the output and the reason
    CLEAN,  // the clean run: an interrupted call is made again
};

struct SweepCase {
    const char* syscall;
    int error;
    const char* errorName;
    const char* label = "";  // told apart from another case of the same call and error
    // A fault injected besides, in every run: a call that a clean run does
    // not make, but a failing one does.
    const char* besides = nullptr;
    Fault fault = Fault::ONCE;
    // Only the calls made on the outputs' files fail and are counted
    // (strace -P), so that a fault that persists leaves the image and the
    // standard streams alone, and standard error can still tell it.
    bool outputsOnly = false;
    AtAnOutput atAnOutput = AtAnOutput::TOLD;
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
    // The reason is the system's own, whatever its number: EPERM is 1.
    {"openat", EPERM, "EPERM"},
    // Each call that opening, writing and closing an output makes, failing
    // from then on: a retry that ought to have been a report fails too, and
    // one made for ever is cut short by the time limit.
    {"openat", EACCES, "EACCES", "_FromThenOn", nullptr, Fault::FROM_THEN_ON, true},
    {"newfstatat", EIO, "EIO", "_FromThenOn", nullptr, Fault::FROM_THEN_ON, true},
    {"fstat", EIO, "EIO", "_FromThenOn", nullptr, Fault::FROM_THEN_ON, true},
    {"ftruncate", EIO, "EIO", "_FromThenOn", nullptr, Fault::FROM_THEN_ON, true},
    {"write", ENOSPC, "ENOSPC", "_FromThenOn", nullptr, Fault::FROM_THEN_ON, true},
    {"close", EIO, "EIO", "_FromThenOn", nullptr, Fault::FROM_THEN_ON, true},
    // A signal that interrupts an output's call is no failure of the run.
    {"openat", EINTR, "EINTR", "_Outputs", nullptr, Fault::ONCE, true, AtAnOutput::CLEAN},
    {"ftruncate", EINTR, "EINTR", "_Outputs", nullptr, Fault::ONCE, true, AtAnOutput::CLEAN},
    {"write", EINTR, "EINTR", "_Outputs", nullptr, Fault::ONCE, true, AtAnOutput::CLEAN},
};

// Time enough for any run of the sweep, which takes some milliseconds: one
// still going after it is making a failing call again and again.
constexpr int RUN_TIME_LIMIT_SECONDS = 20;

// Keeps strace's own notes (attaching, exit statuses, the paths that -P
// resolves) out of the program's standard error.
const std::vector<std::string> QUIET = {"-e", "quiet=attach,exit,path-resolution,personality"};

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

// A test that runs the tool under strace, skipped with its reason where
// strace is missing.
template <typename Base = ::testing::Test>
class UnderStrace : public Base {
protected:
    void SetUp() override
    {
        strace = FindStrace();
        if (strace.empty()) {
            GTEST_SKIP() << "strace is not installed (Debian package strace); the test needs it";
        }
    }

    std::string strace;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> TraceLines(const fs::path& trace)
{
    const Bytes traced = ReadFile(trace).value_or(Bytes());
    return Lines(std::string(traced.begin(), traced.end()));
}

// What a traced call returned: the number after its last " = ", or -1.
long long Returned(const std::string& line)
{
    const size_t at = line.rfind(" = ");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + 3);
}

// The descriptor that a traced call names first, or -1 for none.
int FirstDescriptor(const std::string& line)
{
    const size_t open = line.find('(');
    if (open == std::string::npos) {
        return -1;
    }
    const char* start = line.c_str() + open + 1;
    char* end = nullptr;
    const long descriptor = std::strtol(start, &end, 10);
    return end != start && (*end == ',' || *end == ')') ? static_cast<int>(descriptor) : -1;
}

// The calls by which a run asks which file a standard stream is: their
// system call, and the numbers of the first and the last of them among
// that call's, in a run through pipes; `first` is 0 when there is none.
struct StreamLooks {
    std::string call;
    int first = 0;
    int last = 0;
    bool adjacent = true;  // no call of the kind on another descriptor lies between
};

StreamLooks LooksAtStream(const std::string& strace, const Bytes& image, int descriptor = 2)
{
    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    const fs::path trace = tool.In() / "trace";
    (void)RunProgramThroughPipes(strace, {"-qq", "-o", trace.string(), "-e", "trace=newfstatat,fstat", D88CUT_PATH,
                                          tool.ImagePath()},
                                 tool.Out());
    const std::vector<std::string> lines = TraceLines(trace);
    StreamLooks looks;
    looks.call = std::any_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("newfstatat(", 0) == 0; })
                     ? "newfstatat"
                     : "fstat";
    int calls = 0;
    for (const std::string& line : lines) {
        if (line.rfind(looks.call + "(", 0) != 0) {
            continue;
        }
        ++calls;
        if (FirstDescriptor(line) == descriptor) {
            looks.adjacent = looks.adjacent && (looks.last == 0 || looks.last == calls - 1);
            looks.first = looks.first == 0 ? calls : looks.first;
            looks.last = calls;
        }
    }
    return looks;
}

// The outputs' descriptors, followed through a trace line by line.
class OutputDescriptors {
public:
    struct Owner {
        std::string name;      // the output whose file a call was made on, or "" for none
        bool created = false;  // the run itself created that file a moment before
    };

    explicit OutputDescriptors(const std::map<std::string, Bytes>& outputs) : m_outputs(outputs) {}

    // Whose file the traced call was made on.
    Owner Follow(const std::string& line)
    {
        if (line.rfind("openat(", 0) == 0) {
            const size_t start = line.find('"');
            const size_t end = start == std::string::npos ? start : line.find('"', start + 1);
            const std::string name = end == std::string::npos ? "" : line.substr(start + 1, end - start - 1);
            if (m_outputs.count(name) == 0) {
                return Owner{};
            }
            const long long descriptor = Returned(line);
            if (descriptor >= 0) {
                m_open[static_cast<int>(descriptor)] = Owner{name, line.find("O_EXCL") != std::string::npos};
            }
            return Owner{name, false};
        }
        const auto open = m_open.find(FirstDescriptor(line));
        if (open == m_open.end()) {
            return Owner{};
        }
        const Owner owner = open->second;
        // A close is looked for, not its success: one that fails is not
        // made again, since the descriptor may already be given up.
        if (line.rfind("close(", 0) == 0) {
            m_open.erase(open);
        }
        return owner;
    }

    // The outputs whose descriptors were never closed.
    std::set<std::string> Unclosed() const
    {
        std::set<std::string> names;
        for (const auto& [descriptor, owner] : m_open) {
            names.insert(owner.name);
        }
        return names;
    }

private:
    const std::map<std::string, Bytes>& m_outputs;
    std::map<int, Owner> m_open;
};

// The calls of one kind that a clean run makes, in order.
struct CleanCalls {
    int count = 0;
    std::vector<std::string> output;  // for each, the output whose file it was made on, or ""
    // For each, whether it asks which file an output is that the run itself
    // has just created: such a file is new, empty and none of the protected
    // ones, so it is written even when the system will not say.
    std::vector<bool> identifiesANewFile;
};

// Whether a line of `err` names the output and the reason.
bool ToldOf(const std::string& output, const std::string& reason, const std::string& err)
{
    for (const std::string& line : Lines(err)) {
        if (line.rfind("d88cut: " + output + ": ", 0) == 0 && line.find(reason) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class FaultInjectionSweep : public UnderStrace<::testing::TestWithParam<SweepCase>> {
protected:

    // The calls of the case's kind that a clean run makes, among those that
    // the case's faults fall on.
    CleanCalls CountCalls()
    {
        const std::string syscall = GetParam().syscall;
        ToolRun tool;
        Prepare(tool);
        const fs::path trace = tool.In() / "trace";
        std::vector<std::string> arguments = QUIET;
        arguments.insert(arguments.end(), {"-o", trace.string(), "-e",
                                           "trace=" + (syscall == "openat" ? syscall : "openat," + syscall)});
        AddOutputPaths(tool, arguments);
        arguments.insert(arguments.end(), {D88CUT_PATH, tool.ImagePath()});
        // Through pipes, as the runs that fail them: the standard streams
        // are examined further only when they may be files.
        const ProgramResult result = RunProgramThroughPipes(strace, arguments, tool.Out());
        EXPECT_EQ(0, result.exitStatus) << result.err;
        CleanCalls calls;
        OutputDescriptors outputs(clean.files);
        for (const std::string& line : TraceLines(trace)) {
            const OutputDescriptors::Owner owner = outputs.Follow(line);
            if (line.rfind(syscall + "(", 0) == 0) {
                ++calls.count;
                calls.output.push_back(owner.name);
                calls.identifiesANewFile.push_back(owner.created &&
                                                   (syscall == "newfstatat" || syscall == "fstat"));
            }
        }
        return calls;
    }

    // The outputs' files, by the name that the run opens and by the path
    // that their descriptors lead to, as the only ones traced and tampered with.
    void AddOutputPaths(const ToolRun& tool, std::vector<std::string>& arguments) const
    {
        if (!GetParam().outputsOnly) {
            return;
        }
        for (const auto& [name, bytes] : clean.files) {
            arguments.insert(arguments.end(), {"-P", name, "-P", (fs::canonical(tool.Out()) / name).string()});
        }
    }

    // The image, and the outputs left by an earlier run.
    void Prepare(const ToolRun& tool) const
    {
        WriteFile(tool.ImagePath(), image);
        for (const auto& [name, bytes] : earlier) {
            WriteFile(tool.Out() / name, bytes);
        }
    }

    std::vector<std::string> StraceArguments(const std::string& inject, const ToolRun& tool,
                                             const std::string& trace = "/dev/null") const
    {
        std::vector<std::string> arguments = QUIET;
        arguments.insert(arguments.end(), {"-o", trace, "-e", inject});
        if (GetParam().besides != nullptr) {
            arguments.insert(arguments.end(), {"-e", GetParam().besides});
        }
        AddOutputPaths(tool, arguments);
        arguments.insert(arguments.end(), {D88CUT_PATH, tool.ImagePath()});
        return arguments;
    }

    // The same fault again, with standard error on a file as in
    // `d88cut img.d88 2>err.log`: a run that fails says why there too.
    // Only a run that could not tell which file the image is, which the
    // run through pipes shows as every output refused, must leave the log
    // empty, for the log may then be the image. Faults that fall on the
    // outputs alone leave the image's identity known.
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
        if (refused == clean.files.size() && !GetParam().outputsOnly) {
            EXPECT_EQ("", told) << "the log may be the image";
        } else if (result.exitStatus == 2) {
            EXPECT_NE("", told) << "a run that failed told nothing in its log";
        }
    }

    // The first output after `output`, in the table's order, that is there
    // before the run; "" for none.
    std::string NextExistingOutput(const std::string& output) const
    {
        bool after = false;
        for (const CutRow& row : CUT_ROWS) {
            if (after && earlier.count(row.name) != 0) {
                return row.name;
            }
            after = after || row.name == output;
        }
        return "";
    }

    // The same fault again while the one look at standard error fails,
    // with standard error on a pipe and on a file. A pipe cannot be the
    // image, which the system tells without that look: the run tells just
    // what it told before. A file of unknown identity may be the image: it
    // gets nothing, and the run fails. Not for a fault in the look's own
    // call, which the sweep of that call covers, nor in a seek, which the
    // run then also makes on the pipe, so that the faults fall elsewhere,
    // nor where only the outputs' calls are tampered with.
    void CheckWithStandardErrorUnknown(const ToolRun& first, const std::string& inject,
                                       const ProgramResult& throughPipes)
    {
        const std::string syscall = GetParam().syscall;
        if (looks.first == 0 || GetParam().outputsOnly || syscall == looks.call || syscall == "lseek" ||
            throughPipes.exitStatus == 1) {
            return;
        }
        const std::vector<std::string> lookFails = {"-e", "inject=" + looks.call + ":error=EIO:when=" +
                                                              std::to_string(looks.first)};
        ToolRun piped;
        Prepare(piped);
        std::vector<std::string> arguments = StraceArguments(inject, piped);
        arguments.insert(arguments.begin(), lookFails.begin(), lookFails.end());
        ProgramResult onAPipe =
            RunProgramThroughPipes(strace, arguments, piped.Out(), Streams(), RUN_TIME_LIMIT_SECONDS);
        // The lines name the image by its path, which is another here.
        for (size_t at = onAPipe.err.find(piped.ImagePath()); at != std::string::npos;
             at = onAPipe.err.find(piped.ImagePath(), at + first.ImagePath().size())) {
            onAPipe.err.replace(at, piped.ImagePath().size(), first.ImagePath());
        }
        EXPECT_EQ(throughPipes.exitStatus, onAPipe.exitStatus) << "standard error on a pipe, its look failing";
        EXPECT_EQ(throughPipes.err, onAPipe.err) << "standard error on a pipe, its look failing";
        EXPECT_EQ(throughPipes.out, onAPipe.out) << "standard error on a pipe, its look failing";

        ToolRun logged;
        Prepare(logged);
        const fs::path log = logged.In() / "err.log";
        Streams streams;
        streams.err = StandardError::APPENDED_TO_FILE;
        streams.file = log.string();
        arguments = StraceArguments(inject, logged);
        arguments.insert(arguments.begin(), lookFails.begin(), lookFails.end());
        const ProgramResult inALog = RunProgram(strace, arguments, logged.Out(), "", false, streams);
        EXPECT_EQ(2, inALog.exitStatus) << "standard error on a file, its look failing";
        EXPECT_EQ(Bytes(), ReadFile(log).value_or(Bytes{'?'})) << "the log may be the image";
        EXPECT_EQ(image, ReadFile(logged.ImagePath()).value_or(Bytes())) << "the image changed";
        for (const std::string& entry : ListDir(logged.Out())) {
            EXPECT_EQ(1u, clean.files.count(entry)) << "unexpected file " << entry;
        }
    }

    void SetUp() override
    {
        UnderStrace::SetUp();
        if (!IsSkipped()) {
            looks = LooksAtStream(strace, image);
        }
    }

    const Bytes image = d88images::DecoyImage();
    StreamLooks looks;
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
    const CleanCalls cleanCalls = CountCalls();
    const int calls = cleanCalls.count;
    if (calls == 0) {
        GTEST_SKIP() << "a clean run makes no " << c.syscall << " call on this system";
    }
    const bool persists = c.fault == Fault::FROM_THEN_ON;
    const std::string reason = std::strerror(c.error);
    int loaderFailures = 0;
    int openFailures = 0;
    int reported = 0;
    int unnoticed = 0;

    // One failing call is enough to look at: the loop ends there.
    for (int n = 1; n <= calls && !testing::Test::HasFailure(); ++n) {
        const std::string& output = cleanCalls.output[static_cast<size_t>(n - 1)];
        SCOPED_TRACE(::testing::Message() << c.syscall << " call " << n << " of " << calls
                                          << (output.empty() ? "" : " (" + output + "'s)")
                                          << (persists ? " and every one after it fail" : " fails") << " with "
                                          << c.errorName);
        ToolRun tool;
        Prepare(tool);
        const std::string inject = "inject=" + std::string(c.syscall) + ":error=" + c.errorName +
                                   ":when=" + std::to_string(n) + (persists ? "+" : "");
        const fs::path trace = tool.In() / "trace";
        // Through pipes: a failure that keeps the image's identity unknown
        // would otherwise leave standard output and standard error, files
        // on a disk, taken as possibly the image, and nothing told.
        const ProgramResult result = RunProgramThroughPipes(strace, StraceArguments(inject, tool, trace.string()),
                                                            tool.Out(), Streams(), RUN_TIME_LIMIT_SECONDS);

        ASSERT_FALSE(result.timedOut) << "still running after " << RUN_TIME_LIMIT_SECONDS
                                      << " s, as if it made the failing call again and again";
        ASSERT_NE(-1, result.exitStatus) << "killed by a signal; stderr:\n" << result.err;
        EXPECT_EQ(image, ReadFile(tool.ImagePath()).value_or(Bytes())) << "the image changed";
        const std::set<std::string> entries = ListDir(tool.Out());
        for (const std::string& entry : entries) {
            EXPECT_EQ(1u, clean.files.count(entry)) << "unexpected file " << entry;
        }
        // Whatever failed, each output's descriptor was given up before the
        // end: on every path a refused or failed output is closed.
        OutputDescriptors descriptors(clean.files);
        for (const std::string& line : TraceLines(trace)) {
            (void)descriptors.Follow(line);
        }
        EXPECT_EQ(std::set<std::string>(), descriptors.Unclosed()) << "outputs opened and never closed";

        if (result.exitStatus == 127 && result.err.find("error while loading shared libraries") != std::string::npos) {
            ++loaderFailures;  // the dynamic loader's, before the program ran
            continue;
        }
        if (!output.empty() && c.atAnOutput == AtAnOutput::CLEAN) {
            EXPECT_EQ(0, result.exitStatus) << "an interrupted call of " << output << "'s was not made again:\n"
                                            << result.err;
        }
        // What an output's call meets is told, and is not made again until
        // it happens to succeed.
        if (!output.empty() && c.atAnOutput == AtAnOutput::TOLD &&
            !cleanCalls.identifiesANewFile[static_cast<size_t>(n - 1)]) {
            EXPECT_EQ(2, result.exitStatus) << result.err;
            EXPECT_TRUE(ToldOf(output, reason, result.err))
                << "no line names " << output << " and \"" << reason << "\":\n" << result.err;
        }
        // A file that the run has just created is written though the system
        // will not say which it is; the next output that was there before
        // the run may be that file, and is refused with the reason, or,
        // where its own status fails too, cannot be made ready.
        if (!output.empty() && c.atAnOutput == AtAnOutput::TOLD &&
            cleanCalls.identifiesANewFile[static_cast<size_t>(n - 1)]) {
            const std::string later = NextExistingOutput(output);
            if (later.empty()) {
                EXPECT_EQ(0, result.exitStatus) << result.err;
            } else {
                EXPECT_EQ(2, result.exitStatus) << result.err;
                const std::string line =
                    persists ? CannotCreateLine(later, reason) : MayBeEarlierLine(later, output, reason);
                EXPECT_NE(std::string::npos, result.err.find(line)) << "no line \"" << line << "\":\n" << result.err;
            }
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
        CheckWithStandardErrorUnknown(tool, inject, result);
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
class FailedSeekTest : public UnderStrace<> {
protected:
    void SetUp() override
    {
        UnderStrace::SetUp();
        if (IsSkipped()) {
            return;
        }
        relativeSeek = FirstRelativeSeek(strace, image);
        if (relativeSeek == 0) {
            GTEST_SKIP() << "this C library seeks past the end without a relative seek";
        }
    }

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
class RaceTest : public UnderStrace<> {};

TEST_F(RaceTest, AFileRenamedOntoANewOutputIsNeverRemoved)
{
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
class UnknownStreamTest : public UnderStrace<> {};

TEST_F(UnknownStreamTest, StandardOutputWhoseFlagsCannotBeReadIsNotWrittenIntoTheImage)
{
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

class UnknownImageIdentityTest : public UnderStrace<::testing::TestWithParam<UnknownImageCase>> {};

// Cause: when the image's own identity could not be read (its fstat
// failed), the outputs were refused, but standard output or standard error
// led to the image was written into it. Fix: a standard stream to a file
// on a disk that cannot be told apart from the image is taken to be it.
TEST_P(UnknownImageIdentityTest, StandardStreamsOnTheImageAreNotWritten)
{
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

struct UnidentifiedCase {
    const char* name;
    bool image;  // the image's status is the one that fails; otherwise standard output's
};

class UnidentifiedStandardOutputTest : public UnderStrace<::testing::TestWithParam<UnidentifiedCase>> {};

// Standard output on a file, standard error on a pipe. When the system does
// not tell which file the image is, or which file standard output is,
// standard output may be the image: it is not written, the run fails, and
// standard error says so. No output can be told apart from an image of
// unknown identity either, and each is refused; with standard output
// unknown only, the outputs are written.
TEST_P(UnidentifiedStandardOutputTest, IsNotWrittenAndTheLineSaysWhy)
{
    ToolRun tool;
    WriteFile(tool.ImagePath(), StandardDisk(80).Build());
    const fs::path log = tool.In() / "out.log";
    Streams streams;
    streams.out = StandardOutput::APPENDED_TO_FILE;
    streams.file = log.string();
    const fs::path trace = tool.In() / "trace";
    ASSERT_EQ(0, RunProgramThroughPipes(strace, {"-qq", "-o", trace.string(), "-e", "trace=openat,newfstatat,fstat",
                                                 D88CUT_PATH, tool.ImagePath()},
                                        tool.Out(), streams)
                     .exitStatus);
    // The image's status is the first asked of the descriptor it was opened
    // with; standard output's identity, the last asked of descriptor 1.
    const std::vector<std::string> lines = TraceLines(trace);
    const bool newfstatat = std::any_of(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.rfind("newfstatat(", 0) == 0; });
    const std::string call = newfstatat ? "newfstatat" : "fstat";
    long long imageDescriptor = -1;
    int statusCalls = 0;
    int imageStatus = 0;
    int outputStatus = 0;
    for (const std::string& line : lines) {
        if (line.rfind("openat(", 0) == 0 && line.find("\"" + tool.ImagePath() + "\"") != std::string::npos) {
            imageDescriptor = Returned(line);
        } else if (line.rfind(call + "(", 0) == 0) {
            ++statusCalls;
            if (imageStatus == 0 && imageDescriptor >= 0 && FirstDescriptor(line) == imageDescriptor) {
                imageStatus = statusCalls;
            }
            if (FirstDescriptor(line) == 1) {
                outputStatus = statusCalls;
            }
        }
    }
    ASSERT_NE(0, imageStatus) << "the trace shows no status of the image";
    ASSERT_NE(0, outputStatus) << "the trace shows no status of standard output";
    fs::remove(trace);
    fs::remove(log);
    for (const std::string& name : ListDir(tool.Out())) {
        fs::remove(tool.Out() / name);
    }

    const int failing = GetParam().image ? imageStatus : outputStatus;
    const ProgramResult result = RunProgramThroughPipes(
        strace, {"-qq", "-o", "/dev/null", "-e", "inject=" + call + ":error=EIO:when=" + std::to_string(failing),
                 D88CUT_PATH, tool.ImagePath()},
        tool.Out(), streams, RUN_TIME_LIMIT_SECONDS);

    EXPECT_EQ(2, result.exitStatus);
    EXPECT_EQ("", result.out);
    const Bytes logged = ReadFile(log).value_or(Bytes{'?'});
    EXPECT_EQ("", std::string(logged.begin(), logged.end())) << "standard output was written";
    Expected clean = ExpectFromStandardDisk(EVERY_SECTOR);
    std::string expected;
    if (GetParam().image) {
        for (const CutRow& row : CUT_ROWS) {
            expected += CannotCreateLine(row.name, std::strerror(EIO));
        }
        clean.files.clear();
    }
    expected += "d88cut: standard output: cannot be told apart from the image file; not written\n";
    EXPECT_EQ(expected, result.err);
    EXPECT_EQ(clean.files.size(), ListDir(tool.Out()).size());
    for (const auto& [name, bytes] : clean.files) {
        EXPECT_EQ(bytes, ReadFile(tool.Out() / name).value_or(Bytes())) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StatusFails, UnidentifiedStandardOutputTest,
    ::testing::Values(UnidentifiedCase{"OfTheImage", true}, UnidentifiedCase{"OfStandardOutput", false}),
    [](const ::testing::TestParamInfo<UnidentifiedCase>& info) { return std::string(info.param.name); });

// One fault in the calls made on one file, the image's or an output's
// alone (strace -P), with the whole outcome that it must give: each line,
// the status and every file's bytes.
struct ToldFaultCase {
    const char* name;
    const char* file;  // the output whose calls are counted and failed, or "" for the image
    std::vector<std::string> injections;
    std::map<std::string, Bytes> before;  // outputs there before the run
    std::pair<const char*, const char*> link;  // a symbolic link made first, to a name: {from, to}
    bool inputClosed;  // no descriptor 0, so that the files opened may get it
    // The clean run's outcome, changed as the fault changes it; `image` is
    // the image's path.
    std::function<void(Expected& expected, const std::string& image)> change;
};

const std::string EIO_REASON = std::strerror(EIO);
const std::string ENOSPC_REASON = std::strerror(ENOSPC);

// Every row not found, after the image's line that says why.
void NothingRead(Expected& expected, const std::string& imageLine)
{
    expected = Expected{};
    expected.exitStatus = 2;
    expected.err = imageLine;
    for (const CutRow& row : CUT_ROWS) {
        expected.err += NotFoundLine(row);
    }
}

const ToldFaultCase TOLD_FAULTS[] = {
    // The new OP cannot be identified, and OVER leads to it: OVER may be OP
    // and is refused, whatever else it may be.
    {"AnEarlierOutputOfUnknownIdentityIsNotWrittenOver", "OP", {"inject=fstat,newfstatat:error=EIO:when=1"}, {},
     {"OVER", "OP"}, false,
     [](Expected& expected, const std::string&) {
         expected.exitStatus = 2;
         expected.err = MayBeEarlierLine("OVER", "OP", EIO_REASON);
         expected.files.erase("OVER");
         expected.otherEntries = {"OVER"};
     }},
    // The reason is the status call's own, not one that every branch shares.
    {"AnUnknownIdentityIsToldWithTheCallsOwnReason", "OP", {"inject=fstat,newfstatat:error=ENOMEM:when=1"}, {},
     {"OVER", "OP"}, false,
     [](Expected& expected, const std::string&) {
         expected.exitStatus = 2;
         expected.err = MayBeEarlierLine("OVER", "OP", std::strerror(ENOMEM));
         expected.files.erase("OVER");
         expected.otherEntries = {"OVER"};
     }},
    {"AnExistingOutputThatCannotBeIdentified", "END", {"inject=fstat,newfstatat:error=EIO:when=1"},
     {{"END", Filled(5000, 0x45)}}, {}, false,
     [](Expected& expected, const std::string&) {
         expected.exitStatus = 2;
         expected.err = CannotCreateLine("END", EIO_REASON);
         expected.files["END"] = Filled(5000, 0x45);
     }},
    {"AnExistingOutputThatCannotBeEmptied", "END", {"inject=ftruncate:error=EIO:when=1"},
     {{"END", Filled(5000, 0x45)}}, {}, false,
     [](Expected& expected, const std::string&) {
         expected.exitStatus = 2;
         expected.err = CannotCreateLine("END", EIO_REASON);
         expected.files["END"] = Filled(5000, 0x45);
     }},
    // An existing output of a single byte is emptied before it is written.
    {"AnOutputOfOneByteIsEmptiedBeforeItsWriteFails", "OP", {"inject=write:error=ENOSPC:when=1"},
     {{"OP", Filled(1, 0x4F)}}, {}, false,
     [](Expected& expected, const std::string&) {
         expected.exitStatus = 2;
         expected.err = WriteFailedLine("OP", ENOSPC_REASON);
         expected.files["OP"] = Bytes();
     }},
    // A write that takes nothing and names no error leaves no room; each
    // one does so here, and a retry would never end.
    {"AWriteThatTakesNothingIsNoRoomLeft", "OP", {"inject=write:retval=0:when=1+"}, {}, {}, false,
     [](Expected& expected, const std::string&) {
         expected.exitStatus = 2;
         expected.err = WriteFailedLine("OP", ENOSPC_REASON);
         expected.files["OP"] = Bytes();
     }},
    // With standard input closed, the image is opened as descriptor 0; made
    // anew once, it leaves 0 free for OP, and made anew twice, it gets 0
    // back itself.
    {"DescriptorZeroForAnOutput", "", {"inject=read:error=EINTR:when=1"}, {}, {}, true,
     [](Expected&, const std::string&) {}},
    {"DescriptorZeroForTheImageMadeAnew", "", {"inject=read:error=EINTR:when=1..2"}, {}, {}, true,
     [](Expected&, const std::string&) {}},
    {"DescriptorZeroForAnExistingOutput", "", {"inject=read:error=EINTR:when=1"}, {{"OP", Filled(100, 0x4F)}}, {},
     true, [](Expected&, const std::string&) {}},
    // The stream cannot be made anew after an interrupted read: why is told.
    {"AnInterruptedReadWhenTheStreamCannotBeMadeAnew", "",
     {"inject=read:error=EINTR:when=3", "inject=dup:error=EMFILE"}, {}, {}, false,
     [](Expected& expected, const std::string& image) {
         NothingRead(expected, ReadErrorLine(image, std::strerror(EMFILE)));
     }},
    // Cause: a seek past the end of a device (EINVAL) whose stream could
    // not then be made anew lost the stream without a word, and the run
    // said that the file held no disk image. Fix: the renewal's failure is
    // told where the seek's is not.
    {"ASeekPastTheEndThatLosesTheStreamTellsWhy", "",
     {"inject=lseek:error=EINVAL:when=1", "inject=dup:error=EMFILE"}, {}, {}, false,
     [](Expected& expected, const std::string& image) {
         NothingRead(expected, ReadErrorLine(image, std::strerror(EMFILE)));
     }},
    // EPERM is 1; it is told in the system's words like any other errno.
    {"APermissionRefusedToAReadOfTheImage", "", {"inject=read:error=EPERM:when=1"}, {}, {}, false,
     [](Expected& expected, const std::string& image) { expected = ExpectOpenFailure(image, std::strerror(EPERM)); }},
    {"APermissionRefusedToASeekOfTheImage", "", {"inject=lseek:error=EPERM:when=1"}, {}, {}, false,
     [](Expected& expected, const std::string& image) {
         NothingRead(expected, ReadErrorLine(image, std::strerror(EPERM)));
     }},
};

class ToldFaultTest : public UnderStrace<::testing::TestWithParam<ToldFaultCase>> {};

TEST_P(ToldFaultTest, GivesExactlyItsOutcome)
{
    const ToldFaultCase& c = GetParam();
    ToolRun tool;
    WriteFile(tool.ImagePath(), StandardDisk(80).Build());
    for (const auto& [name, bytes] : c.before) {
        WriteFile(tool.Out() / name, bytes);
    }
    if (c.link.first != nullptr) {
        fs::create_symlink(c.link.second, tool.Out() / c.link.first);
    }
    std::vector<std::string> arguments = QUIET;
    arguments.insert(arguments.end(), {"-o", "/dev/null"});
    for (const std::string& injection : c.injections) {
        arguments.insert(arguments.end(), {"-e", injection});
    }
    const std::string file = c.file;
    if (file.empty()) {
        arguments.insert(arguments.end(), {"-P", fs::canonical(tool.ImagePath()).string()});
    } else {
        arguments.insert(arguments.end(), {"-P", file, "-P", (fs::canonical(tool.Out()) / file).string()});
    }
    arguments.insert(arguments.end(), {D88CUT_PATH, tool.ImagePath()});
    Streams streams;
    streams.inputClosed = c.inputClosed;
    const ProgramResult result = RunProgramThroughPipes(strace, arguments, tool.Out(), streams, RUN_TIME_LIMIT_SECONDS);
    ASSERT_FALSE(result.timedOut) << "still running after " << RUN_TIME_LIMIT_SECONDS << " s";

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    c.change(expected, tool.ImagePath());
    tool.Check(result, expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, ToldFaultTest, ::testing::ValuesIn(TOLD_FAULTS),
                         [](const ::testing::TestParamInfo<ToldFaultCase>& info) { return std::string(info.param.name); });

struct UnknownStandardErrorCase {
    const char* name;
    bool onAPipe;  // otherwise on a log file, as with `2>>err.log`
};

class UnknownStandardErrorTest : public UnderStrace<::testing::TestWithParam<UnknownStandardErrorCase>> {};

// Cause: each standard stream was looked at twice, once for its kind and
// once for its identity, and a failure of either look took it for a file
// that may be the image: on a pipe, or on a log whose first look had
// worked, the run told nothing and ended with status 2. Fix: each stream is
// looked at once, as the run begins; a pipe whose look fails is still told
// from a file by other means and gets every line, and only a file that
// cannot be told apart from the image gets none.
TEST_P(UnknownStandardErrorTest, IsLookedAtOnceAndAPipeStillGetsTheLines)
{
    DiskImage disk = StandardDisk(80);
    disk.RemoveTrack(37);
    const Bytes image = disk.Build();
    const StreamLooks looks = LooksAtStream(strace, image);
    ASSERT_NE(0, looks.first) << "the trace shows no look at standard error";
    EXPECT_EQ(looks.first, looks.last) << "standard error is looked at more than once";
    ASSERT_TRUE(looks.adjacent);

    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    // On a pipe, the look and the call after it fail: there the run looked
    // a second time when the first look failed, and now it looks at
    // standard output, also a pipe.
    const int last = GetParam().onAPipe ? looks.first + 1 : looks.last;
    const std::vector<std::string> arguments = {
        "-qq", "-o", "/dev/null", "-e",
        "inject=" + looks.call + ":error=EIO:when=" + std::to_string(looks.first) + ".." + std::to_string(last),
        D88CUT_PATH, tool.ImagePath()};
    Expected expected = ExpectFromStandardDisk([](int track, int) { return track != 37; });
    ASSERT_EQ(2, expected.exitStatus);
    ASSERT_NE("", expected.err);
    if (GetParam().onAPipe) {
        tool.Check(RunProgramThroughPipes(strace, arguments, tool.Out(), Streams(), RUN_TIME_LIMIT_SECONDS),
                   expected);
        return;
    }
    const fs::path log = tool.In() / "err.log";
    Streams streams;
    streams.err = StandardError::APPENDED_TO_FILE;
    streams.file = log.string();
    const ProgramResult result = RunProgram(strace, arguments, tool.Out(), "", false, streams);
    EXPECT_EQ(Bytes(), ReadFile(log).value_or(Bytes{'?'})) << "the log may be the image";
    expected.err = "";
    tool.Check(result, expected);
}

INSTANTIATE_TEST_SUITE_P(
    StandardError, UnknownStandardErrorTest,
    ::testing::Values(UnknownStandardErrorCase{"OnAPipe", true}, UnknownStandardErrorCase{"OnALogFile", false}),
    [](const ::testing::TestParamInfo<UnknownStandardErrorCase>& info) { return std::string(info.param.name); });

class DanglingLinkTest : public UnderStrace<> {};

// Cause: when the file that a dangling link led to had been made and the
// system would not identify it, the line said that the file could not be
// created, while the empty target stayed. Fix: the line says that the file
// was made and left empty, not written; it is still not removed by name.
TEST_F(DanglingLinkTest, ATargetMadeButNotIdentifiedIsToldAsLeftEmpty)
{
    const Bytes image = StandardDisk(80).Build();
    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    fs::create_symlink("target", tool.Out() / "OP");
    // The status asked of the descriptor that made the link's target.
    const fs::path trace = tool.In() / "trace";
    ASSERT_EQ(0, RunProgramThroughPipes(strace, {"-qq", "-o", trace.string(), "-e", "trace=openat,newfstatat,fstat",
                                                 D88CUT_PATH, tool.ImagePath()},
                                        tool.Out())
                     .exitStatus);
    const std::vector<std::string> lines = TraceLines(trace);
    const bool newfstatat = std::any_of(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.rfind("newfstatat(", 0) == 0; });
    const std::string call = newfstatat ? "newfstatat" : "fstat";
    long long made = -1;
    int statusCalls = 0;
    int madeStatus = 0;
    for (const std::string& line : lines) {
        if (line.rfind("openat(", 0) == 0 && line.find("\"OP\"") != std::string::npos &&
            line.find("O_CREAT") != std::string::npos && line.find("O_EXCL") == std::string::npos) {
            made = Returned(line);
        } else if (line.rfind(call + "(", 0) == 0) {
            ++statusCalls;
            if (madeStatus == 0 && made >= 0 && FirstDescriptor(line) == made) {
                madeStatus = statusCalls;
            }
        }
    }
    ASSERT_NE(0, madeStatus) << "the trace shows no status of the link's target";
    for (const std::string& name : ListDir(tool.Out())) {
        fs::remove(tool.Out() / name);
    }
    fs::create_symlink("target", tool.Out() / "OP");

    const ProgramResult result = RunProgramThroughPipes(
        strace, {"-qq", "-o", "/dev/null", "-e", "inject=" + call + ":error=EIO:when=" + std::to_string(madeStatus),
                 D88CUT_PATH, tool.ImagePath()},
        tool.Out(), Streams(), RUN_TIME_LIMIT_SECONDS);
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.err = "d88cut: OP: made the file it leads to, but cannot tell which file that is (" +
                   std::string(std::strerror(EIO)) + "); left empty, not written\n";
    expected.files.erase("OP");
    expected.files["target"] = Bytes();
    expected.otherEntries = {"OP"};
    tool.Check(result, expected);
    EXPECT_TRUE(fs::is_symlink(tool.Out() / "OP"));
}

class UnknownStandardOutputPipeTest : public UnderStrace<> {};

// Cause: with standard output on a pipe that the system would not
// identify, an output linked to /dev/stdout could not be compared with it,
// and its extract went into the pipe between the cutting lines. Fix: a
// pipe, FIFO, terminal or device that is opened as an output while a
// stream on a pipe or a terminal is of unknown identity may be that
// stream, and is not written.
TEST_F(UnknownStandardOutputPipeTest, AnOutputThatMayBeItIsNotWritten)
{
    const Bytes image = StandardDisk(80).Build();
    const StreamLooks looks = LooksAtStream(strace, image, 1);
    ASSERT_NE(0, looks.first) << "the trace shows no look at standard output";
    ToolRun tool;
    WriteFile(tool.ImagePath(), image);
    fs::create_symlink("/dev/stdout", tool.Out() / "OP");
    const ProgramResult result = RunProgramThroughPipes(
        strace, {"-qq", "-o", "/dev/null", "-e", "inject=" + looks.call + ":error=EIO:when=" + std::to_string(looks.first),
                 D88CUT_PATH, tool.ImagePath()},
        tool.Out(), Streams(), RUN_TIME_LIMIT_SECONDS);
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.err = "d88cut: OP: cannot be told apart from standard output (" + std::string(std::strerror(EIO)) +
                   "); not written\n";
    expected.files.erase("OP");
    expected.otherEntries = {"OP"};
    tool.Check(result, expected);
}

}  // namespace
}  // namespace d88test
