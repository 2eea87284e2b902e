// d88cut: cuts the fixed extracts out of the first disk image of a D88 file.
#include <cstdio>
#include <cstring>

#include "d88/D88File.h"
#include "driver/CutImage.h"
#include "driver/Documentation.h"
#include "driver/Messages.h"
#include "driver/OwnConsole.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"
#include "driver/TableWords.h"
#include "driver/Utf8CommandLine.h"
#include "driver/WriteAll.h"

// Lives for the whole run; its destructor closes the image at exit.
D88File g_d88;

namespace {

const char VERSION_TEXT[] =
    "d88cut " D88CUT_VERSION "\n"
    "Copyright (c) 2026, the d88cut authors. BSD 2-Clause License.\n";

// Prints `text` on standard output; false, with the reason told, when it
// could not be written.
bool PrintInformation(const char* text)
{
    Reason reason;
    if (!WriteAll(stdout, text, std::strlen(text), reason)) {
        PrintProblem("standard output", MESSAGE_REASON, reason.text);
        return false;
    }
    return true;
}

int PrintHelp(const char* program)
{
    static char help[8192];
    const int length = std::snprintf(help, sizeof help,
                                     "Usage: %s [d88file]\n"
                                     "Cuts the %s fixed extracts %s out of the first\n"
                                     "disk image of a D88 floppy-disk image file into the current directory;\n"
                                     "a file whose name begins with '-' is named as ./-name.\n"
                                     "%s",
                                     program, ExtractCountWord(), ExtractNameList(), WhereToReadMore());
    const bool fits = length >= 0 && static_cast<size_t>(length) < sizeof help;
    return PrintInformation(fits ? help : "Usage: d88cut [d88file]\n") ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
}

// The run as the command line asks for it; returns the exit status.
// `answered` tells an option answered apart from an image cut or refused.
int Run(int argc, char** argv, bool& answered)
{
    PrepareStandardOutput();
    TakeWriteSignalsAsErrors();
    TakeArgumentsAsUtf8(argc, argv);
    // A program started with an empty argument vector has no name to show.
    const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "d88cut";
    if (argc != 2) {
        PrintError(MESSAGE_USAGE, program);
        return EXIT_USAGE_OR_OPEN;
    }
    const char* const argument = argv[1];
    // The options that every packaged tool answers. An image that is really
    // named so is reached as ./--help.
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 || IsPlatformHelpOption(argument)) {
        answered = true;
        return PrintHelp(program);
    }
    if (std::strcmp(argument, "--version") == 0) {
        answered = true;
        return PrintInformation(VERSION_TEXT) ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
    }
    // Any other option is a mistyped one, as GNU tools take it; a lone "-"
    // is a name like any other.
    if (argument[0] == '-' && argument[1] != '\0') {
        PrintError(MESSAGE_UNRECOGNIZED_OPTION, argument);
        return EXIT_USAGE_OR_OPEN;
    }
    static RunOutcome outcome;  // kept off a small stack
    return CutImage(g_d88, argument, outcome);
}

}  // namespace

int main(int argc, char** argv)
{
    bool answered = false;
    const int status = Run(argc, argv, answered);
    if (!answered) {
        EndRunInOwnConsole(status);
    }
    return status;
}
