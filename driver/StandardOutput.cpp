#include "driver/StandardOutput.h"

#include <cstdio>
#include <cstring>

#include "driver/Messages.h"
#include "driver/WriteAll.h"

namespace {

struct StandardOutputState {
    ImageContact contact;
    bool failed;
    Reason failure;  // the first, which is the one told
};

StandardOutputState g_state = {ImageContact::NONE, false, {}};

void NoteFailure(const Reason& reason)
{
    if (!g_state.failed) {
        g_state.failed = true;
        g_state.failure = reason;
    }
}

}  // namespace

void PrepareStandardOutput()
{
    // Every line is pushed out as soon as it is printed, so a buffer would
    // save nothing. Should the C library refuse, only the cost differs.
    (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
}

void BeginStandardOutput(ImageContact contact)
{
    g_state = StandardOutputState{contact, false, {}};
    std::clearerr(stdout);
}

void PrintCuttingLine(const char* name)
{
    // After the first failure the rest would only fail again.
    if (g_state.contact != ImageContact::NONE || g_state.failed) {
        return;
    }
    // One block, so that an interrupted write is made again and the line
    // is never cut or doubled; the table's names are far shorter.
    char line[512];
    const int length = std::snprintf(line, sizeof line, MESSAGE_CUTTING, name);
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

bool FinishStandardOutput(RunOutcome& run)
{
    if (g_state.contact == ImageContact::NONE) {
        ForgetLastFailure();
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            NoteFailure(LastFailure());
        }
    }
    run.standardOutputContact = g_state.contact;
    run.standardOutputFailed = g_state.failed;
    run.standardOutputFailure = g_state.failure;
    return g_state.contact == ImageContact::NONE && !g_state.failed;
}
