// d88cut: cuts the fixed extracts out of the first disk image of a D88 file.
#include <cstdio>
#include <cstring>

#include "d88/D88File.h"
#include "driver/CutImage.h"
#include "driver/OwnConsole.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"
#include "driver/Utf8CommandLine.h"
#include "driver/WriteAll.h"

// Lives for the whole run; its destructor closes the image at exit.
D88File g_d88;

namespace {

const char HELP_TEXT[] =
    "Cuts the five fixed extracts OP, OVER, END, DEMO1 and DEMO2 out of the first\n"
    "disk image of a D88 floppy-disk image file into the current directory;\n"
#ifdef _WIN32
    "README.txt beside d88cut.exe tells more.\n";
#else
    "the manual page d88cut(1) tells more.\n";
#endif
const char VERSION_TEXT[] =
    "d88cut " D88CUT_VERSION "\n"
    "Copyright (c) 2026, the d88cut authors. BSD 2-Clause License.\n";

// Prints `text` on standard output; false, with the reason told, when it
// could not be written.
bool PrintInformation(const char* text)
{
    Reason reason;
    if (!WriteAll(stdout, text, std::strlen(text), reason)) {
        PrintProblem("standard output", "%s\n", reason.text);
        return false;
    }
    return true;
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
        PrintError("Usage: %s [d88file]\n", program);
        return EXIT_USAGE_OR_OPEN;
    }
    // The two options that every packaged tool answers. An image that is
    // really named so is reached as ./--help.
    answered = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0;
    if (std::strcmp(argv[1], "--help") == 0) {
        static char usage[4096];
        const int length = std::snprintf(usage, sizeof usage, "Usage: %s [d88file]\n", program);
        const bool fits = length >= 0 && static_cast<size_t>(length) < sizeof usage;
        return PrintInformation(fits ? usage : "Usage: d88cut [d88file]\n") && PrintInformation(HELP_TEXT)
                   ? EXIT_ALL_EXTRACTED
                   : EXIT_INCOMPLETE;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        return PrintInformation(VERSION_TEXT) ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
    }
    return CutImage(argv[1]);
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
