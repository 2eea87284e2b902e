#include "driver/CutImage.h"

#include "driver/ConsoleLines.h"
#include "driver/CutFile.h"
#include "driver/ImageInUse.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"

namespace {

// Cuts every row of the table in table order. True only when every row
// was extracted in full.
bool CutEveryRow(CutRun& run)
{
    bool allComplete = true;
    for (const CutEntry* row = cutTable; row->size != 0; ++row) {
        // The table's track indexes are not negative, so halving by a shift
        // gives the cylinder and the lowest bit the head.
        const RunStart start = {row->track, row->track >> 1, row->track & 1, row->sector, CUT_SIZE_CODE};
        allComplete = CutFile(run, row->name, start, 0, row->size).result == ExtractResult::WRITTEN && allComplete;
    }
    return allComplete;
}

}  // namespace

CutRun BeginCutRun(D88File& reader, const char* imagePath, RunOutcome& outcome)
{
    // Nothing of an earlier run in this process counts for this one.
    outcome = RunOutcome{};
    outcome.imagePath = imagePath != nullptr ? imagePath : "image";
    SilenceStandardError(false);
    BeginStandardOutput(ImageContact::NONE);
    CutRun run{reader, outcome, ProtectedFiles{}, 0};
    NoteStandardStreams(run);
    return run;
}

int CutImage(D88File& reader, const char* imagePath, RunOutcome& outcome)
{
    CutRun run = BeginCutRun(reader, imagePath, outcome);
    if (imagePath == nullptr || !reader.Open(imagePath)) {
        outcome.openFailure = ReasonOf(reader.GetReadError());
        TellOpenFailure(outcome);
        return outcome.status = EXIT_USAGE_OR_OPEN;
    }
    outcome.opened = true;
    NoteTheImage(run);
    if (!reader.SelectDisk(0)) {
        // Unless a read error kept the disk from being selected: the file
        // may well hold a disk image.
        outcome.noDiskImage = reader.GetReadError() == 0;
        if (outcome.noDiskImage) {
            TellNoDiskImage(outcome);
        }
    }
    // A new reader already numbers sectors 1 to 16. The run sets the range
    // all the same, so that it holds whatever the reader did before (the
    // page, the fuzz target and the benchmark reuse theirs).
    reader.SetSectorRange(CUT_FIRST_SECTOR, CUT_LAST_SECTOR);
    // An error met while the image was opened and its disk selected comes
    // before every row.
    TellReadErrorOnce(run);

    const bool allExtracted = CutEveryRow(run);
    // Where the file held a disk header and no row found its first sector,
    // it is most likely another kind of file altogether; a read error or a
    // file without a disk has been told already.
    outcome.notAnImage = !outcome.noDiskImage && outcome.readError == 0;
    for (int32_t i = 0; i < outcome.rowCount; ++i) {
        outcome.notAnImage = outcome.notAnImage && !Delivered(outcome.rows[i]);
    }
    if (outcome.notAnImage) {
        TellNotAnImage(outcome);
    }
    // Lost cutting lines are a failure of the run like a lost extract; so
    // is a standard error that leads to the image, which told nothing.
    const bool outputComplete = FinishStandardOutput(outcome);
    TellStandardOutput(outcome);
    // A run that met a read error is never complete, even if every row
    // somehow came out whole: the file's disks could not all be indexed.
    const bool complete = allExtracted && outcome.readError == 0 && outputComplete && !outcome.standardErrorSilenced;
    return outcome.status = complete ? EXIT_ALL_EXTRACTED : EXIT_INCOMPLETE;
}
