#include "driver/CutImage.h"

#include <cstdio>

#include "driver/Extraction.h"
#include "driver/StandardOutput.h"

namespace {

// "The file cannot be opened." in Shift-JIS, the tool's own wording.
const char OPEN_FAILURE_MESSAGE[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76"
    "\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.\n";

}  // namespace

int CutImage(const char* imagePath)
{
    if (!g_d88.Open(imagePath)) {
        std::fputs(OPEN_FAILURE_MESSAGE, stderr);
        return EXIT_USAGE_OR_OPEN;
    }
    // When a read error kept the disk from being selected, the walk names
    // that error instead: the file may well hold a disk image.
    if (!g_d88.SelectDisk(0) && g_d88.GetReadError() == 0) {
        std::fprintf(stderr, "d88cut: %s: no disk image in the file\n", imagePath);
    }
    // A new reader already numbers sectors 1 to 16. The run sets the range
    // all the same, so that it holds whatever the reader did before (the
    // fuzz target and the benchmark reuse theirs).
    g_d88.SetSectorRange(CUT_FIRST_SECTOR, CUT_LAST_SECTOR);

    const bool allExtracted = WalkCutTable(imagePath);
    // Lost cutting lines are a failure of the run like a lost extract.
    const bool outputComplete = FinishStandardOutput();
    return allExtracted && outputComplete ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
}
