#include "driver/ConsoleLines.h"

#include "driver/StandardError.h"

namespace {

// "The file cannot be opened." in Shift-JIS, the tool's own wording.
const char OPEN_FAILURE_MESSAGE[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76"
    "\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.\n";

// Added to a row's line when a byte that its run needed lies past the last
// file position that the reader holds.
const char* AddressLimitNote(const ExtractOutcome& extract)
{
    return extract.pastAddressLimit ? " (past the 2 GiB that the reader addresses)" : "";
}

}  // namespace

void TellOpenFailure(const RunOutcome& run)
{
    // The fixed line reads as intended only where Shift-JIS is shown; the
    // plain line behind it names the file and says why anywhere.
    PrintError("%s", OPEN_FAILURE_MESSAGE);
    PrintProblem(run.imagePath, "cannot open: %s\n", run.openFailure.text);
}

void TellNoDiskImage(const RunOutcome& run) { PrintProblem(run.imagePath, "no disk image in the file\n"); }

void TellNotAnImage(const RunOutcome& run)
{
    PrintProblem(run.imagePath, "does not look like a D88 image holding these extracts\n");
}

void TellReadError(const RunOutcome& run)
{
    PrintProblem(run.imagePath, "read error: %s\n", ReasonOf(run.readError).text);
}

void TellExtract(const ExtractOutcome& extract)
{
    const char* const name = extract.name;
    switch (extract.result) {
    case ExtractResult::WRITTEN:
        break;
    case ExtractResult::CUT_SHORT:
        PrintProblem(name, "only %d of %d bytes read, rest zero-filled%s\n", static_cast<int>(extract.delivered),
                     static_cast<int>(extract.wanted), AddressLimitNote(extract));
        break;
    case ExtractResult::NOT_FOUND:
        PrintProblem(name, "track %d sector %d not found on the disk%s\n", static_cast<int>(extract.track),
                     static_cast<int>(extract.sector), AddressLimitNote(extract));
        break;
    case ExtractResult::NOT_CREATED:
        PrintProblem(name, "cannot create the file: %s\n", extract.reason.text);
        break;
    case ExtractResult::WRITE_FAILED:
        PrintProblem(name, "write failed: %s\n", extract.reason.text);
        break;
    case ExtractResult::CLOSE_FAILED:
        PrintProblem(name, "close failed: %s\n", extract.reason.text);
        break;
    case ExtractResult::IS_THE_IMAGE:
        PrintProblem(name, "is the image file itself; not overwritten\n");
        break;
    // Written through both, the stream's lines and the extract would land
    // in each other.
    case ExtractResult::IS_STANDARD_OUTPUT:
        PrintProblem(name, "is standard output; not written\n");
        break;
    case ExtractResult::IS_STANDARD_ERROR:
        PrintProblem(name, "is standard error; not written\n");
        break;
    case ExtractResult::SAME_AS_EARLIER:
        PrintProblem(name, "is the same file as %s; not written\n", extract.earlier);
        break;
    case ExtractResult::MAY_BE_EARLIER:
        PrintProblem(name, "cannot be told apart from %s (%s); not written\n", extract.earlier, extract.reason.text);
        break;
    }
}

void TellStandardOutput(const RunOutcome& run)
{
    switch (run.standardOutputContact) {
    case ImageContact::IS_THE_IMAGE:
        PrintProblem("standard output", "is the image file itself; not written\n");
        return;
    case ImageContact::MAY_BE_THE_IMAGE:
        PrintProblem("standard output", "cannot be told apart from the image file; not written\n");
        return;
    case ImageContact::NONE:
        break;
    }
    if (run.standardOutputFailed) {
        PrintProblem("standard output", "%s\n", run.standardOutputFailure.text);
    }
}
