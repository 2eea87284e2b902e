// SPDX-License-Identifier: BSD-2-Clause
// Runs a program to completion in a given directory and captures what it
// printed, for end-to-end tests.
#ifndef TESTS_HARNESS_RUNPROGRAM_H
#define TESTS_HARNESS_RUNPROGRAM_H

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace d88test {

// Where the program's standard output goes. Only capturing it and a broken
// pipe are supported on Windows.
enum class StandardOutput {
    CAPTURED,            // into ProgramResult::out
    INTO_STDERR,         // the same open file as standard error, as with `>log 2>&1`
    DEV_FULL,            // /dev/full, where every write fails with ENOSPC
    CLOSED,              // no file descriptor 1 at all
    BROKEN_PIPE,         // a pipe whose reader is gone, as with `| head` once head has quit
    APPENDED_TO_FILE,    // Streams::file, as with `>>file`
    READ_WRITE_ON_FILE,  // Streams::file opened for reading and writing, as with `1<>file`
};

// Where the program's standard error goes. Only capturing it is supported
// on Windows.
enum class StandardError {
    CAPTURED,          // into ProgramResult::err
    APPENDED_TO_FILE,  // Streams::file, as with `2>>file`
    CLOSED,            // no file descriptor 2 at all, as with `2>&-`
};

struct Streams {
    StandardOutput out = StandardOutput::CAPTURED;
    StandardError err = StandardError::CAPTURED;
    std::string file;  // the file that APPENDED_TO_FILE and READ_WRITE_ON_FILE name
    // No file descriptor 0 at all, as with `0<&-`; otherwise /dev/null.
    // Ignored on Windows.
    bool inputClosed = false;
};

// Resource limits for the program, as `ulimit -f`, `ulimit -s` and
// `ulimit -n` set them: the first two in bytes, the last in descriptors;
// 0 leaves a limit as it is. Ignored on Windows.
struct Limits {
    unsigned long long fileSize = 0;
    unsigned long long stack = 0;
    unsigned long long descriptors = 0;
    // The stack laid where it always is, as `setarch -R` lays it, without
    // the gap of random width that the system may leave below its top.
    // Only where CanFixStackPlace says so.
    bool fixedStackPlace = false;
};

// Whether the stack of a program can be laid without a random gap here:
// on Linux, where the system lets a process ask for it.
bool CanFixStackPlace();

// The program's environment, "NAME=value" strings, when it is to have one
// of its own instead of the test's, as with `env -i`. Ignored on Windows.
using Environment = std::optional<std::vector<std::string>>;

// Whether programs run under a wrapper or an emulator, whose own needs a
// limit set for the program would also bind.
bool RunsWrapped();

struct ProgramResult {
    int exitStatus = -1;   // the exit status, or -1 when the program did not exit normally
    std::string out;       // everything written to standard output
    std::string err;       // everything written to standard error
    std::string invokedAs; // the program name that the program was given as argv[0]
    bool timedOut = false; // killed, with every process of its group, when its time was up
};

// Runs `program` with `args` in `workDir` and waits for it. `argv0`, when
// not empty, is passed as the program's name instead of its path. When the
// environment variable D88CUT_E2E_WRAPPER is set (for example to a valgrind
// command line), the program runs under that command, whose words are split
// at spaces; so it does under the emulator of a cross build. `argv0` is then
// ignored. On Windows, CR LF line ends in the
// captured text are turned into LF. With `unprivileged`, a program started
// by root runs as the user nobody, so that file permissions hold for it.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const std::string& argv0 = "",
                         bool unprivileged = false, const Streams& streams = Streams(),
                         const Limits& limits = Limits(), const Environment& environment = std::nullopt);

// The same without any wrapper or emulator: `program` is run as it is.
ProgramResult RunProgramDirectly(const std::string& program, const std::vector<std::string>& args,
                                 const std::filesystem::path& workDir);

#ifndef _WIN32
// The same with standard error captured through a pipe rather than a file,
// for a program that must not take its standard streams for files on a
// disk; so is standard output when `streams` leaves it CAPTURED, and
// otherwise it goes where `streams` says (its `err` is not looked at), and
// standard input is closed when `streams` says so. With
// `timeoutSeconds`, a program still running after that long is killed with
// every process that it started, and the result tells so.
ProgramResult RunProgramThroughPipes(const std::string& program, const std::vector<std::string>& args,
                                     const std::filesystem::path& workDir, const Streams& streams = Streams(),
                                     int timeoutSeconds = 0);

// The same behind the wrapper or the emulator that RunProgram puts in
// front of the built program, so that a cross build's program runs too.
ProgramResult RunWrappedThroughPipes(const std::string& program, const std::vector<std::string>& args,
                                     const std::filesystem::path& workDir, const Streams& streams = Streams(),
                                     int timeoutSeconds = 0);
#endif

}  // namespace d88test

#endif  // TESTS_HARNESS_RUNPROGRAM_H
