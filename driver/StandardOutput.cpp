#include "driver/StandardOutput.h"

#include <cstdio>
#include <cstring>

#include "driver/RunState.h"
#include "driver/StandardError.h"
#include "driver/WriteAll.h"

namespace {

// Whether a line was lost, and why: the first failure is the one told.
void NoteFailure(const Reason& reason)
{
    if (!g_run.standardOutputFailed) {
        g_run.standardOutputFailed = true;
        g_run.standardOutputFailure = reason;
    }
}

}  // namespace

void PrepareStandardOutput()
{
    // Every line is pushed out as soon as it is printed, so a buffer would
    // save nothing. Should the C library refuse, only the cost differs.
    (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
}

void PrintCuttingLine(const char* name)
{
    // After the first failure the rest would only fail again.
    if (g_run.standardOutputContact != ImageContact::NONE || g_run.standardOutputFailed) {
        return;
    }
    // One block, so that an interrupted write is made again and the line
    // is never cut or doubled; the table's names are far shorter.
    char line[512];
    const int length = std::snprintf(line, sizeof line, "cutting ... %s\n", name);
    Reason reason;
    const bool written = length >= 0 && static_cast<size_t>(length) < sizeof line
                             ? WriteAll(stdout, line, static_cast<size_t>(length), reason)
                             : WriteAll(stdout, "cutting ... ", 12, reason) &&
                                   WriteAll(stdout, name, std::strlen(name), reason) &&
                                   WriteAll(stdout, "\n", 1, reason);
    if (!written) {
        NoteFailure(reason);
        return;
    }
    // A caller that kept standard output buffered gets the line out here.
    ForgetLastFailure();
    if (std::fflush(stdout) != 0) {
        NoteFailure(LastFailure());
    }
}

bool FinishStandardOutput()
{
    switch (g_run.standardOutputContact) {
    case ImageContact::IS_THE_IMAGE:
        PrintProblem("standard output", "is the image file itself; not written\n");
        return false;
    case ImageContact::MAY_BE_THE_IMAGE:
        PrintProblem("standard output", "cannot be told apart from the image file; not written\n");
        return false;
    case ImageContact::NONE:
        break;
    }
    ForgetLastFailure();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        NoteFailure(LastFailure());
    }
    if (!g_run.standardOutputFailed) {
        return true;
    }
    PrintProblem("standard output", "%s\n", g_run.standardOutputFailure.text);
    return false;
}
