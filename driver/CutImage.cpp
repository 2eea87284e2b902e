#include "driver/CutImage.h"

#include "driver/CutFile.h"
#include "driver/ImageInUse.h"
#include "driver/RunState.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"
#include "driver/SystemReason.h"

namespace {

// "The file cannot be opened." in Shift-JIS, the tool's own wording.
const char OPEN_FAILURE_MESSAGE[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76"
    "\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.\n";

// Cuts every row of the table from g_d88 in table order. True only when
// every row was extracted in full.
bool CutEveryRow()
{
    bool allComplete = true;
    for (const CutEntry* row = cutTable; row->size != 0; ++row) {
        // The table's track indexes are not negative, so halving by a shift
        // gives the cylinder and the lowest bit the head.
        const bool complete = CutFile(row->name, row->track, row->track >> 1, row->track & 1, row->sector,
                                      CUT_SIZE_CODE, 0, row->size);
        allComplete = allComplete && complete;
    }
    return allComplete;
}

}  // namespace

int CutImage(const char* imagePath)
{
    // Nothing of an earlier run in this process counts for this one.
    BeginRun(imagePath);
    if (!g_d88.Open(imagePath)) {
        // The fixed line reads as intended only where Shift-JIS is shown;
        // the plain line behind it names the file and says why anywhere.
        PrintError("%s", OPEN_FAILURE_MESSAGE);
        PrintProblem(imagePath, "cannot open: %s\n", ReasonOf(g_d88.GetReadError()).text);
        return EXIT_USAGE_OR_OPEN;
    }
    TakeNoteOfTheImage();
    if (!g_d88.SelectDisk(0)) {
        TellNoDiskImage();
    }
    // A new reader already numbers sectors 1 to 16. The run sets the range
    // all the same, so that it holds whatever the reader did before (the
    // fuzz target and the benchmark reuse theirs).
    g_d88.SetSectorRange(CUT_FIRST_SECTOR, CUT_LAST_SECTOR);
    // An error met while the image was opened and its disk selected comes
    // before every row.
    TellReadErrorOnce();

    const bool allExtracted = CutEveryRow();
    // A run that met a read error is never complete, even if every row
    // somehow came out whole: the file's disks could not all be indexed.
    const bool readCleanly = g_d88.GetReadError() == 0;
    // Lost cutting lines are a failure of the run like a lost extract; so
    // is a standard error that leads to the image, which told nothing.
    const bool outputComplete = FinishStandardOutput();
    const bool errorsTold = !g_run.standardErrorSilenced;
    return allExtracted && readCleanly && outputComplete && errorsTold ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
}
