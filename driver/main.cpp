// SPDX-License-Identifier: BSD-2-Clause
// d88cut: cuts the fixed extracts out of the first disk image of a D88 file.
#include <cstring>

#include "d88/D88File.h"
#include "driver/CutImage.h"
#include "driver/Outputs.h"
#include "driver/Platform.h"
#include "driver/Report.h"

// Lives for the whole run; its destructor closes the image at exit.
D88File g_d88;

namespace {

// The run as the command line asks for it, into `outcome`; returns the
// exit status. `answered` tells an option answered apart from an image cut
// or refused.
int Run(int argc, char** argv, bool& answered, RunOutcome& outcome)
{
    PrepareStandardOutput();
    TakeWriteSignalsAsErrors();
    TakeArgumentsAsUtf8(argc, argv);
    // A program started with an empty argument vector has no name to show.
    const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "d88cut";
    if (argc != 2) {
        TellUsage(program);
        return EXIT_USAGE_OR_OPEN;
    }
    const char* const argument = argv[1];
    // The options that every packaged tool answers. An image that is really
    // named so is reached as ./--help.
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 || IsPlatformHelpOption(argument)) {
        answered = true;
        return PrintHelp(program) ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
    }
    if (std::strcmp(argument, "--version") == 0) {
        answered = true;
        return PrintVersion(D88CUT_VERSION) ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
    }
    // Any other option is a mistyped one, as GNU tools take it; a lone "-"
    // is a name like any other.
    if (argument[0] == '-' && argument[1] != '\0') {
        TellUnrecognizedOption(argument);
        return EXIT_USAGE_OR_OPEN;
    }
    return CutImage(g_d88, argument, outcome);
}

// In a console window of the program's own (Windows, started from
// Explorer): says where the extracts went, in the lines that standard error
// still takes, and waits for Enter before the window closes.
void EndRunInOwnConsole(int status, const RunOutcome& outcome)
{
    if (!InAConsoleOfItsOwn()) {
        return;
    }
    // Room for the longest path that Windows has, kept off a small stack.
    constexpr size_t FOLDER_CHARACTERS = 32768;
    static wchar_t wide[FOLDER_CHARACTERS];
    static char folder[3 * FOLDER_CHARACTERS];
    const bool known = CurrentFolder(folder, sizeof folder, wide, FOLDER_CHARACTERS);
    TellEndInOwnConsole(status, UserLanguageIsJapanese(), known ? folder : nullptr, outcome.standardErrorSilenced);
    WaitForEnter();
}

}  // namespace

int main(int argc, char** argv)
{
    static RunOutcome outcome;  // kept off a small stack
    bool answered = false;
    const int status = Run(argc, argv, answered, outcome);
    if (!answered) {
        EndRunInOwnConsole(status, outcome);
    }
    return status;
}
