// SPDX-License-Identifier: BSD-2-Clause
#include "tests/harness/RunProgram.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/harness/TestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/personality.h>
#endif

extern char** environ;  // the process's environment, which execvp hands on
#endif

namespace d88test {

namespace {

std::vector<std::string> WrapperWords()
{
    std::vector<std::string> words;
    const char* wrapper = std::getenv("D88CUT_E2E_WRAPPER");
#ifdef D88CUT_LAUNCHER
    if (wrapper == nullptr) {
        wrapper = D88CUT_LAUNCHER;
    }
#endif
    if (wrapper != nullptr) {
        std::istringstream in(wrapper);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
    }
    return words;
}

std::string ReadText(const fs::path& path)
{
    const std::optional<Bytes> bytes = ReadFile(path);
    std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
#ifdef _WIN32
    std::string lf;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            lf += text[i];
        }
    }
    text = lf;
#endif
    return text;
}

#ifdef _WIN32

// Paths from the build system may be Unix paths when the tests run under
// wine, which shows the host's root directory as drive Z:.
fs::path NativePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/') {
        return fs::u8path("Z:" + path).make_preferred();
    }
    return fs::u8path(path);
}

// Quotes one argument the way the C runtime's command line parser reads it.
std::wstring QuoteArgument(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t ch : arg) {
        if (ch == L'\\') {
            ++backslashes;
        } else if (ch == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
            quoted += ch;
            backslashes = 0;
        } else {
            quoted.append(backslashes, L'\\');
            quoted += ch;
            backslashes = 0;
        }
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE OpenCapture(const fs::path& path)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Launch(const std::vector<std::string>& argv, const std::string& executable,
           const fs::path& workDir, const fs::path& outPath, const fs::path& errPath, bool,
           const Streams& streams, const Limits&, const Environment&)
{
    std::wstring commandLine;
    for (const std::string& arg : argv) {
        if (!commandLine.empty()) {
            commandLine += L' ';
        }
        commandLine += QuoteArgument(fs::u8path(arg).wstring());
    }
    HANDLE out = OpenCapture(outPath);
    HANDLE err = OpenCapture(errPath);
    if (streams.out == StandardOutput::BROKEN_PIPE) {
        // The reading end is closed before the program starts.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE reader = INVALID_HANDLE_VALUE;
        CloseHandle(out);
        if (!CreatePipe(&reader, &out, &inherit, 0)) {
            CloseHandle(err);
            return -1;
        }
        CloseHandle(reader);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(NativePath(executable).wstring().c_str(), commandLine.data(),
                                        nullptr, nullptr, TRUE, 0, nullptr,
                                        workDir.wstring().c_str(), &startup, &process);
    const DWORD startError = started ? 0 : GetLastError();
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        // Said where the test shows it, so that a program that wine could
        // not start tells why instead of failing with nothing to go on.
        std::ofstream(errPath, std::ios::app) << "the test could not start the program: Windows error "
                                              << startError << "\n";
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

#else

// The user and group nobody.
constexpr uid_t NOBODY = 65534;

// Makes `fd` the open file `path`, opened with `flags`.
bool OpenAs(int fd, const std::string& path, int flags)
{
    const int opened = open(path.c_str(), flags, 0600);
    const bool ready = opened >= 0 && dup2(opened, fd) >= 0;
    if (opened >= 0 && opened != fd) {
        close(opened);
    }
    return ready;
}

// Makes the programs that this process starts from now on lay their stack
// without a random gap, on top of what they inherit; false when the
// system does not let it.
bool FixStackPlace()
{
#ifdef __linux__
    const int persona = personality(0xffffffff);
    return persona != -1 && personality(static_cast<unsigned long>(persona) | ADDR_NO_RANDOMIZE) != -1;
#else
    return false;
#endif
}

// Lowers the limit `resource` to `value`, unless that is 0.
bool SetLimit(int resource, unsigned long long value)
{
    if (value == 0) {
        return true;
    }
    struct rlimit limit;
    limit.rlim_cur = static_cast<rlim_t>(value);
    limit.rlim_max = static_cast<rlim_t>(value);
    return setrlimit(resource, &limit) == 0;
}

// Sets up file descriptor 1 of the child as `streams` says; `err` is its
// standard error, already open.
bool SetUpStandardOutput(const Streams& streams, int out, int err)
{
    switch (streams.out) {
    case StandardOutput::CAPTURED:
        return dup2(out, 1) >= 0;
    case StandardOutput::INTO_STDERR:
        return dup2(err, 1) >= 0;
    case StandardOutput::DEV_FULL: {
        const int full = open("/dev/full", O_WRONLY);
        const bool ready = full >= 0 && dup2(full, 1) >= 0;
        if (full > 2) {
            close(full);
        }
        return ready;
    }
    case StandardOutput::CLOSED:
        return close(1) == 0 || errno == EBADF;
    case StandardOutput::BROKEN_PIPE: {
        int ends[2];
        if (pipe(ends) != 0) {
            return false;
        }
        close(ends[0]);
        const bool ready = dup2(ends[1], 1) >= 0;
        close(ends[1]);
        return ready;
    }
    case StandardOutput::APPENDED_TO_FILE:
        return OpenAs(1, streams.file, O_WRONLY | O_APPEND | O_CREAT);
    case StandardOutput::READ_WRITE_ON_FILE:
        return OpenAs(1, streams.file, O_RDWR | O_CREAT);
    }
    return false;
}

int Launch(const std::vector<std::string>& argv, const std::string& executable,
           const fs::path& workDir, const fs::path& outPath, const fs::path& errPath,
           bool unprivileged, const Streams& streams, const Limits& limits, const Environment& environment)
{
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // Made before the fork, so that the child allocates nothing.
    std::vector<char*> variables;
    if (environment) {
        for (const std::string& variable : *environment) {
            variables.push_back(const_cast<char*>(variable.c_str()));
        }
        variables.push_back(nullptr);
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || dup2(err, 2) < 0 || dup2(in, 0) < 0 ||
            chdir(workDir.c_str()) != 0) {
            _exit(127);
        }
        if (!SetUpStandardOutput(streams, out, 2) ||
            (streams.err == StandardError::APPENDED_TO_FILE && !OpenAs(2, streams.file, O_WRONLY | O_APPEND | O_CREAT))) {
            _exit(127);
        }
        // As a shell starts it: a write to a pipe whose reader is gone
        // raises the signal, unless the program itself ignores it.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        if (!SetLimit(RLIMIT_FSIZE, limits.fileSize) || !SetLimit(RLIMIT_STACK, limits.stack) ||
            !SetLimit(RLIMIT_NOFILE, limits.descriptors) || (limits.fixedStackPlace && !FixStackPlace())) {
            _exit(127);
        }
        // None of the descriptors opened here may be left for the program:
        // with standard output closed, its first file must get number 1.
        for (const int fd : {out, err, in}) {
            if (fd > 2) {
                close(fd);
            }
        }
        // Below a descriptor limit, none that the test program itself was
        // started with may take the room that the program is to have.
        for (unsigned long long fd = 3; fd < limits.descriptors; ++fd) {
            close(static_cast<int>(fd));
        }
        // Last, since standard output may have been made a copy of it.
        if (streams.err == StandardError::CLOSED) {
            close(2);
        }
        if (streams.inputClosed) {
            close(0);
        }
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
            _exit(126);
        }
        if (environment) {
            environ = variables.data();  // this process is about to become the program
        }
        execvp(executable.c_str(), args.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

// Runs `argv` with `executable` and captures both streams.
ProgramResult LaunchAndCapture(const std::vector<std::string>& argv, const std::string& executable,
                               const fs::path& workDir, const std::string& invokedAs, bool unprivileged,
                               const Streams& streams, const Limits& limits = Limits(),
                               const Environment& environment = std::nullopt)
{
    const ScratchDir capture;
    const fs::path outPath = capture / "stdout";
    const fs::path errPath = capture / "stderr";
    ProgramResult result;
    result.invokedAs = invokedAs;
    result.exitStatus =
        Launch(argv, executable, workDir, outPath, errPath, unprivileged, streams, limits, environment);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const fs::path& workDir, const std::string& argv0, bool unprivileged,
                         const Streams& streams, const Limits& limits, const Environment& environment)
{
    std::vector<std::string> argv = WrapperWords();
    const bool wrapped = !argv.empty();
    const std::string executable = wrapped ? argv.front() : program;
    const std::string invokedAs = (wrapped || argv0.empty()) ? program : argv0;
    argv.push_back(invokedAs);
    argv.insert(argv.end(), args.begin(), args.end());
    return LaunchAndCapture(argv, executable, workDir, invokedAs, unprivileged, streams, limits, environment);
}

bool RunsWrapped() { return !WrapperWords().empty(); }

bool CanFixStackPlace()
{
#ifdef _WIN32
    return false;
#else
    // Asked of a child, so that this process stays as it is.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        _exit(FixStackPlace() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

ProgramResult RunProgramDirectly(const std::string& program, const std::vector<std::string>& args,
                                 const fs::path& workDir)
{
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    return LaunchAndCapture(argv, program, workDir, program, false, Streams());
}

#ifndef _WIN32

ProgramResult RunWrappedThroughPipes(const std::string& program, const std::vector<std::string>& args,
                                     const fs::path& workDir, const Streams& streams, int timeoutSeconds)
{
    std::vector<std::string> words = WrapperWords();
    if (words.empty()) {
        return RunProgramThroughPipes(program, args, workDir, streams, timeoutSeconds);
    }
    const std::string wrapper = words.front();
    words.erase(words.begin());
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    ProgramResult result = RunProgramThroughPipes(wrapper, words, workDir, streams, timeoutSeconds);
    result.invokedAs = program;
    return result;
}

ProgramResult RunProgramThroughPipes(const std::string& program, const std::vector<std::string>& args,
                                     const fs::path& workDir, const Streams& streams, int timeoutSeconds)
{
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);

    ProgramResult result;
    result.invokedAs = program;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0) {
        return result;
    }
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // A group of its own, so that all of it can be killed when its time
        // is up.
        if (timeoutSeconds > 0) {
            (void)setpgid(0, 0);
        }
        const int in = open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0 || dup2(errPipe[1], 2) < 0 || !SetUpStandardOutput(streams, outPipe[1], 2) ||
            chdir(workDir.c_str()) != 0) {
            _exit(127);
        }
        for (const int fd : {in, outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
            if (fd > 2) {
                close(fd);
            }
        }
        if (streams.inputClosed) {
            close(0);
        }
        signal(SIGPIPE, SIG_DFL);
        execvp(program.c_str(), pointers.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    // Both pipes are read as they fill, so that neither can stall the
    // program, until both are closed.
    struct pollfd ends[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int open = 2;
    while (child > 0 && open > 0) {
        int wait = -1;
        if (timeoutSeconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                // Every process of the group holds the pipes open; once they
                // are gone, both pipes end.
                kill(-child, SIGKILL);
                result.timedOut = true;
                break;
            }
            wait = static_cast<int>(left.count()) + 1;
        }
        const int ready = poll(ends, 2, wait);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t got = read(ends[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                texts[i]->append(chunk, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
    }
    for (const struct pollfd& end : ends) {
        if (end.fd >= 0) {
            close(end.fd);
        }
    }
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

#endif

}  // namespace d88test
