// SPDX-License-Identifier: BSD-2-Clause
#include "driver/CutImage.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "driver/Platform.h"
#include "driver/Report.h"

uint8_t g_cutBuffer[CUT_BUFFER_SIZE];

namespace {

// Whether writing to the stream leads into the image. A stream and an image
// whose identities are both known are compared, whatever kind of file
// each is. Where either is unknown, a stream that may reach a file on a
// disk may be the image and is taken to be, unless the image is known to
// be no such file.
ImageContact ContactOf(const CutRun& run, const StreamTarget& stream)
{
    if (!stream.writes) {
        return ImageContact::NONE;
    }
    const bool imageKnown = run.imageIdentityError == 0 && run.files.imageIsAFile;
    if (imageKnown && stream.identityError == 0) {
        return SameFile(stream.identity, run.files.image) ? ImageContact::IS_THE_IMAGE : ImageContact::NONE;
    }
    if (!stream.mayBeADiskFile) {
        return ImageContact::NONE;
    }
    if (run.imageIdentityError != 0) {
        return ImageContact::MAY_BE_THE_IMAGE;
    }
    if (!run.files.imageIsAFile) {
        return ImageContact::NONE;
    }
    const FileKind imageKind = run.files.image.kind;
    return imageKind == FileKind::DISK_FILE || imageKind == FileKind::DISK_DEVICE ? ImageContact::MAY_BE_THE_IMAGE
                                                                                   : ImageContact::NONE;
}

// Asks, once, where standard error and standard output lead.
void NoteStandardStreams(CutRun& run)
{
    // Standard error first: should the run be cut short in between, what
    // it can tell goes where it may.
    run.files.standardError = IdentifyStandardStream(2);
    run.files.standardOutput = IdentifyStandardStream(1);
}

// A count worked out in 64 bits as an int32_t: the counts below stay far
// inside it for any run that delivers data, and one that does not stays
// where it started, but nothing here relies on that.
int32_t Clamped(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// Notes where a run from `start` stopped: at the sector after the whole
// ones delivered, counted on as the reader steps through the sector range,
// R up to the range's last and then the range's first on the next track
// index. A run that starts past the range's last never meets it and counts
// up on its own track, as the reader does.
void NoteWhereTheRunStopped(const RunStart& start, ExtractOutcome& extract)
{
    // The reader takes sectors of 128 << N bytes for N from 0 to 23 alone;
    // with any other size code it delivers nothing.
    const int64_t sectorSize = start.n >= 0 && start.n <= 23 ? int64_t{128} << start.n : 0;
    int64_t sectors = sectorSize > 0 && extract.delivered > 0 ? extract.delivered / sectorSize : 0;
    int64_t track = start.track;
    int64_t r = start.r;
    if (r <= CUT_LAST_SECTOR && sectors > CUT_LAST_SECTOR - r) {
        sectors -= CUT_LAST_SECTOR - r + 1;
        ++track;
        r = CUT_FIRST_SECTOR;
        constexpr int64_t SECTORS_PER_TRACK = int64_t{CUT_LAST_SECTOR} - CUT_FIRST_SECTOR + 1;
        static_assert(SECTORS_PER_TRACK > 0, "a track holds at least one sector of the range");
        track += sectors / SECTORS_PER_TRACK;
        sectors %= SECTORS_PER_TRACK;
    }
    extract.stopTrack = Clamped(track);
    extract.stopSector = Clamped(r + sectors);
}

// Reads the run into g_cutBuffer, zero past the bytes delivered: past them
// the buffer still holds an earlier row's data or part of the sector at
// which the run stopped, and none of it belongs in this extract.
void ReadExtract(CutRun& run, const RunStart& start, ExtractOutcome& extract)
{
    extract.delivered =
        run.reader.ReadSectors(start.track, start.c, start.h, start.r, start.n, g_cutBuffer, extract.wanted);
    extract.pastAddressLimit = run.reader.StoppedAtAddressLimit();
    extract.stopMiss = run.reader.LastMiss();
    NoteWhereTheRunStopped(start, extract);
    if (extract.delivered <= 0) {
        extract.delivered = 0;
        extract.result = ExtractResult::NOT_FOUND;
        return;
    }
    if (extract.delivered < extract.wanted) {
        std::memset(g_cutBuffer + extract.delivered, 0, static_cast<size_t>(extract.wanted - extract.delivered));
        extract.result = ExtractResult::CUT_SHORT;
    }
}

// Writes the last `length` bytes of the run read into the file `name`.
void WriteExtract(CutRun& run, const char* name, int32_t skip, int32_t length, ExtractOutcome& extract)
{
    // When it cannot be told which file the image is, no output can be
    // told apart from it, so none is opened.
    if (run.imageIdentityError != 0) {
        extract.result = ExtractResult::NOT_CREATED;
        extract.reason = ReasonOf(run.imageIdentityError);
        return;
    }
    const ExtractResult result =
        WriteOutputFile(name, g_cutBuffer + skip, static_cast<size_t>(length), run.files, extract);
    // A failure to write replaces CUT_SHORT: the file is not whole either way.
    if (result != ExtractResult::WRITTEN) {
        extract.result = result;
    }
}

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
    // Nothing of an earlier run in this process counts for this one:
    // standard error speaks, and standard output has lost no line.
    outcome = RunOutcome{};
    outcome.imagePath = imagePath != nullptr ? imagePath : UNNAMED_IMAGE_NAME;
    BeginStandardOutput(outcome, ImageContact::NONE);
    CutRun run{reader, outcome, ProtectedFiles{}, 0};
    NoteStandardStreams(run);
    return run;
}

void NoteTheImage(CutRun& run)
{
    ProtectedFiles& files = run.files;
    // Right after Open, while the descriptor is the one that Open opened;
    // the reader keeps it even when a read has since lost its stream.
    const int descriptor = run.reader.GetFileDescriptor();
    const int error = descriptor >= 0 ? IdentifyDescriptor(descriptor, files.image) : ENOENT;
    files.imageIsAFile = error == 0;
    // A device that has no identity cannot be any file on a disk.
    run.imageIdentityError = error == ENODEV ? 0 : error;
    // Standard error first, so that nothing about standard output is told
    // into the image either. Descriptors 1 and 2 are standard output and
    // standard error on every system the tool is built for.
    run.outcome.standardErrorSilenced = ContactOf(run, files.standardError) != ImageContact::NONE;
    BeginStandardOutput(run.outcome, ContactOf(run, files.standardOutput));
}

void TellReadErrorOnce(CutRun& run)
{
    const int error = run.reader.GetReadError();
    // The outcome holds the error once it has been told.
    if (error != 0 && run.outcome.readError == 0) {
        run.outcome.readError = error;
        TellReadError(run.outcome);
    }
}

ExtractOutcome CutFile(CutRun& run, const char* name, const RunStart& start, int32_t skip, int32_t length)
{
    ExtractOutcome extract = {};
    extract.name = name;
    extract.track = start.track;
    extract.sector = start.r;
    extract.stopTrack = start.track;
    extract.stopSector = start.r;
    extract.stopMiss = D88File::Miss::NONE;
    extract.result = ExtractResult::WRITTEN;
    // The table's rows always fit the buffer; anything else is refused
    // rather than written past its end, and told and noted like a run
    // that found nothing.
    if (skip < 0 || length < 0 || skip > CUT_BUFFER_SIZE - length) {
        extract.result = ExtractResult::NOT_FOUND;
    } else {
        extract.wanted = skip + length;
        ReadExtract(run, start, extract);
        TellReadErrorOnce(run);
    }
    RunOutcome& outcome = run.outcome;
    if (extract.result != ExtractResult::NOT_FOUND) {
        PrintCuttingLine(outcome, name);
        WriteExtract(run, name, skip, length, extract);
    }
    TellExtract(outcome, extract);
    if (outcome.rowCount < CUT_ROW_COUNT) {
        outcome.rows[outcome.rowCount++] = extract;
    }
    return extract;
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
