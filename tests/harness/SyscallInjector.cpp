// SPDX-License-Identifier: BSD-2-Clause
// Runs a program under ptrace and makes some of its system calls fail or
// come up short, as a failing medium or a busy system would:
//
//   d88_syscall_injector [OPTION]... -- PROGRAM [ARGUMENT]...
//
//   --image=PATH           the file whose reads and seeks are tampered with
//   --bad-area=FROM:TO     reads of the image that reach into bytes FROM to
//                          TO - 1 stop short at FROM; reads that start there
//                          fail with EIO
//   --interrupt-reads=P    P percent of the image's reads fail with EINTR
//   --interrupt-seeks=P    P percent of the image's seeks fail with EINTR
//   --interrupt-writes=P   P percent of all writes fail with EINTR
//   --short-reads          reads of the image take a random part of their count
//   --short-writes         writes take a random part of their count
//   --interrupt-close=NAME the close of the file NAME in the working
//                          directory closes it, then tells EINTR, as Linux does
//   --seed=N               the choices follow N
//   --report=FILE          writes what was done to FILE
//
// Exits with the program's status, or 128 + the signal that ended it. The
// dynamic loader's own calls are left alone: it reads no image and writes
// nothing. x86-64 Linux only.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    std::string image;
    int64_t badFrom = -1;
    int64_t badTo = -1;
    int interruptReads = 0;
    int interruptSeeks = 0;
    int interruptWrites = 0;
    bool shortReads = false;
    bool shortWrites = false;
    std::string interruptClose;
    uint64_t seed = 1;
    std::string report;
};

struct Counts {
    int interrupted = 0;
    int shortened = 0;
    int failed = 0;
    int closesInterrupted = 0;
};

Options g_options;
Counts g_counts;
std::string g_imagePath;  // the image's real path, as /proc shows it
std::string g_workDir;    // the program's working directory, likewise
pid_t g_child = 0;
uint64_t g_random = 1;

uint64_t NextRandom()
{
    // xorshift64: small, and the same sequence for the same seed anywhere.
    g_random ^= g_random << 13;
    g_random ^= g_random >> 7;
    g_random ^= g_random << 17;
    return g_random;
}

bool Draw(int percent) { return percent > 0 && static_cast<int>(NextRandom() % 100) < percent; }

std::string PathOf(int fd)
{
    char link[64];
    char path[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/%d/fd/%d", static_cast<int>(g_child), fd);
    const ssize_t length = readlink(link, path, PATH_MAX);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

bool IsImage(int fd) { return !g_imagePath.empty() && fd >= 0 && PathOf(fd) == g_imagePath; }

int64_t PositionOf(int fd)
{
    char name[64];
    std::snprintf(name, sizeof name, "/proc/%d/fdinfo/%d", static_cast<int>(g_child), fd);
    std::FILE* info = std::fopen(name, "r");
    long long position = -1;
    if (info != nullptr) {
        if (std::fscanf(info, "pos: %lld", &position) != 1) {
            position = -1;
        }
        std::fclose(info);
    }
    return position;
}

// Keeps the call from being made; it returns `result` instead.
void Refuse(user_regs_struct& regs, long result, long& planned, int& counter)
{
    regs.orig_rax = static_cast<unsigned long long>(-1);
    planned = result;
    ++counter;
}

void Shorten(user_regs_struct& regs)
{
    if (regs.rdx > 1) {
        regs.rdx = 1 + NextRandom() % regs.rdx;
        ++g_counts.shortened;
    }
}

// At the entry of a call: changes its arguments in `regs`, or plans the
// result that it is to return in `planned`, whether it is made or refused.
// True when `regs` changed.
bool OnEntry(user_regs_struct& regs, long& planned)
{
    const user_regs_struct before = regs;
    const int fd = static_cast<int>(regs.rdi);
    switch (regs.orig_rax) {
    case SYS_read:
        if (!IsImage(fd)) {
            break;
        }
        if (Draw(g_options.interruptReads)) {
            Refuse(regs, -EINTR, planned, g_counts.interrupted);
            break;
        }
        if (g_options.badFrom >= 0) {
            const int64_t position = PositionOf(fd);
            if (position >= g_options.badFrom && position < g_options.badTo) {
                Refuse(regs, -EIO, planned, g_counts.failed);
                break;
            }
            if (position >= 0 && position < g_options.badFrom &&
                position + static_cast<int64_t>(regs.rdx) > g_options.badFrom) {
                regs.rdx = static_cast<unsigned long long>(g_options.badFrom - position);
                ++g_counts.shortened;
            }
        }
        if (g_options.shortReads) {
            Shorten(regs);
        }
        break;
    case SYS_lseek:
        if (IsImage(fd) && Draw(g_options.interruptSeeks)) {
            Refuse(regs, -EINTR, planned, g_counts.interrupted);
        }
        break;
    case SYS_write:
        if (Draw(g_options.interruptWrites)) {
            Refuse(regs, -EINTR, planned, g_counts.interrupted);
            break;
        }
        if (g_options.shortWrites) {
            Shorten(regs);
        }
        break;
    case SYS_close:
        if (!g_options.interruptClose.empty() && PathOf(fd) == g_workDir + "/" + g_options.interruptClose) {
            planned = -EINTR;  // made all the same: the file is closed
            ++g_counts.closesInterrupted;
        }
        break;
    default:
        break;
    }
    return std::memcmp(&before, &regs, sizeof regs) != 0;
}

void WriteReport()
{
    if (g_options.report.empty()) {
        return;
    }
    std::FILE* report = std::fopen(g_options.report.c_str(), "w");
    if (report != nullptr) {
        std::fprintf(report, "interrupted %d\nshortened %d\nfailed %d\ncloses interrupted %d\n",
                     g_counts.interrupted, g_counts.shortened, g_counts.failed, g_counts.closesInterrupted);
        std::fclose(report);
    }
}

bool TakeOption(const char* arg)
{
    const std::string a(arg);
    const auto value = [&](const char* name) -> const char* {
        const size_t length = std::strlen(name);
        return a.compare(0, length, name) == 0 ? arg + length : nullptr;
    };
    if (const char* v = value("--image=")) {
        g_options.image = v;
    } else if (const char* v = value("--bad-area=")) {
        long long from = 0;
        long long to = 0;
        if (std::sscanf(v, "%lld:%lld", &from, &to) != 2 || from < 0 || to <= from) {
            return false;
        }
        g_options.badFrom = from;
        g_options.badTo = to;
    } else if (const char* v = value("--interrupt-reads=")) {
        g_options.interruptReads = std::atoi(v);
    } else if (const char* v = value("--interrupt-seeks=")) {
        g_options.interruptSeeks = std::atoi(v);
    } else if (const char* v = value("--interrupt-writes=")) {
        g_options.interruptWrites = std::atoi(v);
    } else if (a == "--short-reads") {
        g_options.shortReads = true;
    } else if (a == "--short-writes") {
        g_options.shortWrites = true;
    } else if (const char* v = value("--interrupt-close=")) {
        g_options.interruptClose = v;
    } else if (const char* v = value("--seed=")) {
        g_options.seed = std::strtoull(v, nullptr, 10);
    } else if (const char* v = value("--report=")) {
        g_options.report = v;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        if (!TakeOption(argv[first])) {
            std::fprintf(stderr, "d88_syscall_injector: bad option %s\n", argv[first]);
            return 125;
        }
    }
    if (first + 1 >= argc) {
        std::fprintf(stderr, "usage: d88_syscall_injector [OPTION]... -- PROGRAM [ARGUMENT]...\n");
        return 125;
    }
    g_random = g_options.seed * 2654435761u + 1;
    char resolved[PATH_MAX];
    if (!g_options.image.empty() && realpath(g_options.image.c_str(), resolved) != nullptr) {
        g_imagePath = resolved;
    }
    if (getcwd(resolved, sizeof resolved) != nullptr) {
        g_workDir = resolved;
    }

    g_child = fork();
    if (g_child < 0) {
        return 125;
    }
    if (g_child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    int status = 0;
    if (waitpid(g_child, &status, 0) < 0 || !WIFSTOPPED(status)) {
        return 125;  // the program never started
    }
    ptrace(PTRACE_SETOPTIONS, g_child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));

    bool atEntry = true;
    bool planned = false;
    long result = 0;
    int signal = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, g_child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
        signal = 0;
        if (waitpid(g_child, &status, 0) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 125;
        }
        if (WIFEXITED(status)) {
            WriteReport();
            return WEXITSTATUS(status);
        }
        if (WIFSIGNALED(status)) {
            WriteReport();
            return 128 + WTERMSIG(status);
        }
        if (!WIFSTOPPED(status)) {
            continue;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
            continue;
        }
        user_regs_struct regs;
        ptrace(PTRACE_GETREGS, g_child, nullptr, &regs);
        if (atEntry) {
            result = 0;
            const bool changed = OnEntry(regs, result);
            planned = result != 0;
            if (changed) {
                ptrace(PTRACE_SETREGS, g_child, nullptr, &regs);
            }
        } else if (planned) {
            regs.rax = static_cast<unsigned long long>(result);
            ptrace(PTRACE_SETREGS, g_child, nullptr, &regs);
            planned = false;
        }
        atEntry = !atEntry;
    }
}
