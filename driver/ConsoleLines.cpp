#include "driver/ConsoleLines.h"

#include "driver/Console.h"
#include "driver/Messages.h"
#include "driver/StandardError.h"

namespace {

// Added to a row's line when a byte that its run needed lies past the last
// file position that the reader holds.
const char* AddressLimitNote(const ExtractOutcome& extract)
{
    return extract.pastAddressLimit ? MESSAGE_PAST_ADDRESS_LIMIT : "";
}

}  // namespace

void TellOpenFailure(const RunOutcome& run)
{
    // The fixed line in the form that the reader of standard error can
    // read; the plain line behind it names the file and says why anywhere.
    switch (JapaneseLineForm()) {
    case JapaneseForm::SHIFT_JIS:
        PrintError("%s", MESSAGE_OPEN_FAILURE_SHIFT_JIS);
        break;
    case JapaneseForm::UTF8:
        PrintError("%s", MESSAGE_OPEN_FAILURE_UTF8);
        break;
    case JapaneseForm::NONE:
        break;
    }
    PrintProblem(run.imagePath, MESSAGE_CANNOT_OPEN, run.openFailure.text);
}

void TellNoDiskImage(const RunOutcome& run) { PrintProblem(run.imagePath, MESSAGE_NO_DISK_IMAGE); }

void TellNotAnImage(const RunOutcome& run)
{
    PrintProblem(run.imagePath, MESSAGE_NOT_AN_IMAGE);
}

void TellReadError(const RunOutcome& run)
{
    PrintProblem(run.imagePath, MESSAGE_READ_ERROR, ReasonOf(run.readError).text);
}

void TellExtract(const ExtractOutcome& extract)
{
    const char* const name = extract.name;
    switch (extract.result) {
    case ExtractResult::WRITTEN:
        break;
    case ExtractResult::CUT_SHORT:
        PrintProblem(name, MESSAGE_CUT_SHORT, static_cast<int>(extract.delivered),
                     static_cast<int>(extract.wanted), AddressLimitNote(extract));
        break;
    case ExtractResult::NOT_FOUND:
        PrintProblem(name, MESSAGE_NOT_FOUND, static_cast<int>(extract.track),
                     static_cast<int>(extract.sector), AddressLimitNote(extract));
        break;
    case ExtractResult::NOT_CREATED:
        PrintProblem(name, extract.madeEmpty ? MESSAGE_MADE_NOT_WRITTEN : MESSAGE_NOT_CREATED, extract.reason.text);
        break;
    case ExtractResult::WRITE_FAILED:
        PrintProblem(name, MESSAGE_WRITE_FAILED, extract.reason.text);
        break;
    case ExtractResult::CLOSE_FAILED:
        PrintProblem(name, MESSAGE_CLOSE_FAILED, extract.reason.text);
        break;
    case ExtractResult::IS_THE_IMAGE:
        PrintProblem(name, MESSAGE_IS_THE_IMAGE);
        break;
    // Written through both, the stream's lines and the extract would land
    // in each other.
    case ExtractResult::IS_STANDARD_OUTPUT:
        PrintProblem(name, MESSAGE_IS_STANDARD_OUTPUT);
        break;
    case ExtractResult::IS_STANDARD_ERROR:
        PrintProblem(name, MESSAGE_IS_STANDARD_ERROR);
        break;
    case ExtractResult::SAME_AS_EARLIER:
        PrintProblem(name, MESSAGE_SAME_AS_EARLIER, extract.earlier);
        break;
    case ExtractResult::MAY_BE_EARLIER:
        PrintProblem(name, MESSAGE_MAY_BE_EARLIER, extract.earlier, extract.reason.text);
        break;
    }
}

void TellStandardOutput(const RunOutcome& run)
{
    switch (run.standardOutputContact) {
    case ImageContact::IS_THE_IMAGE:
        PrintProblem("standard output", MESSAGE_STREAM_IS_THE_IMAGE);
        return;
    case ImageContact::MAY_BE_THE_IMAGE:
        PrintProblem("standard output", MESSAGE_STREAM_MAY_BE_THE_IMAGE);
        return;
    case ImageContact::NONE:
        break;
    }
    if (run.standardOutputFailed) {
        PrintProblem("standard output", MESSAGE_REASON, run.standardOutputFailure.text);
    }
}
