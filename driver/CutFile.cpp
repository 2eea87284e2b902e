#include "driver/CutFile.h"

#include <cstring>

#include "driver/ConsoleLines.h"
#include "driver/ImageInUse.h"
#include "driver/StandardOutput.h"

uint8_t g_cutBuffer[CUT_BUFFER_SIZE];

namespace {

// Reads the run into g_cutBuffer, zero past the bytes delivered: past them
// the buffer still holds an earlier row's data or part of the sector at
// which the run stopped, and none of it belongs in this extract.
void ReadExtract(CutRun& run, const RunStart& start, ExtractOutcome& extract)
{
    extract.delivered =
        run.reader.ReadSectors(start.track, start.c, start.h, start.r, start.n, g_cutBuffer, extract.wanted);
    extract.pastAddressLimit = run.reader.StoppedAtAddressLimit();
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

ExtractResult RefusalOf(OutputOpening opening)
{
    switch (opening) {
    case OutputOpening::IS_THE_IMAGE:
        return ExtractResult::IS_THE_IMAGE;
    case OutputOpening::IS_STANDARD_OUTPUT:
        return ExtractResult::IS_STANDARD_OUTPUT;
    case OutputOpening::IS_STANDARD_ERROR:
        return ExtractResult::IS_STANDARD_ERROR;
    case OutputOpening::IS_AN_EARLIER_OUTPUT:
        return ExtractResult::SAME_AS_EARLIER;
    case OutputOpening::MAY_BE_AN_EARLIER_OUTPUT:
        return ExtractResult::MAY_BE_EARLIER;
    case OutputOpening::OPENED:
    case OutputOpening::MADE_BUT_UNKNOWN:
    case OutputOpening::FAILED:
        break;
    }
    return ExtractResult::NOT_CREATED;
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
    OutputFile file;
    const OutputOpening opening = OpenOutputFile(name, run.files, file, extract.earlier, extract.reason);
    if (opening != OutputOpening::OPENED) {
        extract.result = RefusalOf(opening);
        extract.madeEmpty = opening == OutputOpening::MADE_BUT_UNKNOWN;
        return;
    }
    // From now on the file is one that this run has written, and no later
    // output may be written over it.
    ProtectedFiles& files = run.files;
    if (files.earlierCount < CUT_ROW_COUNT) {
        files.earlier[files.earlierCount++] = EarlierOutput{name, file.known, file.identity, file.unknown};
    }
    Reason writeFailure;
    const bool written = WriteOutputFile(file, g_cutBuffer + skip, static_cast<size_t>(length), writeFailure);
    Reason closeFailure;
    const bool closed = CloseOutputFile(file, closeFailure);
    if (!written) {
        extract.result = ExtractResult::WRITE_FAILED;
        extract.reason = writeFailure;
    } else if (!closed) {
        extract.result = ExtractResult::CLOSE_FAILED;
        extract.reason = closeFailure;
    }
}

}  // namespace

ExtractOutcome CutFile(CutRun& run, const char* name, const RunStart& start, int32_t skip, int32_t length)
{
    ExtractOutcome extract = {};
    extract.name = name;
    extract.track = start.track;
    extract.sector = start.r;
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
    if (extract.result != ExtractResult::NOT_FOUND) {
        PrintCuttingLine(name);
        // A failure to write replaces CUT_SHORT: the file is not whole either way.
        WriteExtract(run, name, skip, length, extract);
    }
    TellExtract(extract);
    RunOutcome& outcome = run.outcome;
    if (outcome.rowCount < CUT_ROW_COUNT) {
        outcome.rows[outcome.rowCount++] = extract;
    }
    return extract;
}
