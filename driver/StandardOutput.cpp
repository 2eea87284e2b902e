#include "driver/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Every line is pushed out as soon as it is printed, so a small buffer does.
char g_standardOutputBuffer[1024];

// The errno of the first failure to write standard output, 0 while none.
int g_standardOutputError = 0;

void NoteStandardOutputError(int error)
{
    if (g_standardOutputError == 0) {
        g_standardOutputError = error != 0 ? error : EIO;
    }
}

}  // namespace

void PrepareStandardOutput()
{
    // Should the C library refuse, it keeps a buffer of its own.
    (void)std::setvbuf(stdout, g_standardOutputBuffer, _IOFBF, sizeof g_standardOutputBuffer);
}

void PrintCuttingLine(const char* name)
{
    errno = 0;
    if (std::printf("cutting ... %s\n", name) < 0 || std::fflush(stdout) != 0) {
        NoteStandardOutputError(errno);
    }
}

bool FinishStandardOutput()
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        NoteStandardOutputError(errno);
    }
    if (g_standardOutputError == 0) {
        return true;
    }
    std::fprintf(stderr, "d88cut: standard output: %s\n", std::strerror(g_standardOutputError));
    return false;
}
