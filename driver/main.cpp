// d88cut: cuts the fixed extracts out of the first disk image of a D88 file.
#include <cstdio>

#include "d88/D88File.h"
#include "driver/Extraction.h"
#include "driver/StandardOutput.h"

// Lives for the whole run; its destructor closes the image at exit.
D88File g_d88;

namespace {

// "The file cannot be opened." in Shift-JIS, the tool's own wording.
const char OPEN_FAILURE_MESSAGE[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76"
    "\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.\n";

// Exit statuses.
constexpr int EXIT_ALL_EXTRACTED = 0;
constexpr int EXIT_USAGE_OR_OPEN = 1;
constexpr int EXIT_INCOMPLETE = 2;

}  // namespace

int main(int argc, char** argv)
{
    PrepareStandardOutput();
    if (argc != 2) {
        // A program started with an empty argument vector has no name to show.
        const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "d88cut";
        std::fprintf(stderr, "Usage: %s [d88file]\n", program);
        return EXIT_USAGE_OR_OPEN;
    }
    const char* imagePath = argv[1];
    if (!g_d88.Open(imagePath)) {
        std::fputs(OPEN_FAILURE_MESSAGE, stderr);
        return EXIT_USAGE_OR_OPEN;
    }
    // When a read error kept the disk from being selected, the walk names
    // that error instead: the file may well hold a disk image.
    if (!g_d88.SelectDisk(0) && g_d88.GetReadError() == 0) {
        std::fprintf(stderr, "d88cut: %s: no disk image in the file\n", imagePath);
    }
    g_d88.SetSectorRange(1, 16);

    const bool allExtracted = WalkCutTable(imagePath);
    // Lost cutting lines are a failure of the run like a lost extract.
    const bool outputComplete = FinishStandardOutput();
    return allExtracted && outputComplete ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
}
