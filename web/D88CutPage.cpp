// SPDX-License-Identifier: BSD-2-Clause
// The page's way into the tool: the very run of the console program, on an
// image that the page has written into the in-memory file system, with the
// extracts left there for the page to offer, and what the run did handed
// to the page as data.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdio>

#include "d88/D88File.h"
#include "d88/D88Layout.h"
#include "driver/CutImage.h"
#include "driver/Outputs.h"
#include "driver/Report.h"

// The page's reader, like the program's, lives for as long as the page.
D88File g_d88;

namespace {

// What the last run did.
RunOutcome g_outcome;

const char* ResultName(ExtractResult result)
{
    switch (result) {
    case ExtractResult::WRITTEN:
        return "written";
    case ExtractResult::CUT_SHORT:
        return "cutShort";
    case ExtractResult::NOT_FOUND:
        return "notFound";
    case ExtractResult::NOT_CREATED:
        return "notCreated";
    case ExtractResult::WRITE_FAILED:
        return "writeFailed";
    case ExtractResult::CLOSE_FAILED:
        return "closeFailed";
    case ExtractResult::IS_THE_IMAGE:
        return "isTheImage";
    case ExtractResult::IS_STANDARD_OUTPUT:
        return "isStandardOutput";
    case ExtractResult::IS_STANDARD_ERROR:
        return "isStandardError";
    case ExtractResult::SAME_AS_EARLIER:
        return "sameAsEarlier";
    case ExtractResult::MAY_BE_EARLIER:
        return "mayBeEarlier";
    }
    return "unknown";
}

// The note that ends a row (StopNoteOf), by the name the page knows it.
const char* StopNoteName(StopNote note)
{
    switch (note) {
    case StopNote::NONE:
        break;
    case StopNote::PAST_ADDRESS_LIMIT:
        return "pastAddressLimit";
    case StopNote::FILE_ENDS_BEFORE_TRACK:
        return "fileEndsBeforeTrack";
    case StopNote::FILE_ENDS_INSIDE_TRACK:
        return "fileEndsInsideTrack";
    }
    return "none";
}

// The form of the fixed Japanese line that a run whose image cannot be
// opened writes first on standard error, the page's device, so that the
// page decodes that line alone as it was written.
const char* JapaneseFormName(JapaneseForm form)
{
    switch (form) {
    case JapaneseForm::SHIFT_JIS:
        return "shiftJis";
    case JapaneseForm::UTF8:
        return "utf8";
    case JapaneseForm::EUC_JP:
        return "eucJp";
    case JapaneseForm::NONE:
        break;
    }
    return "none";
}

// The errno names that the page words in its own languages; any other
// reason it shows as the C library's text.
const char* ErrorName(int error)
{
    switch (error) {
    case ENOSPC:
        return "ENOSPC";
    case EIO:
        return "EIO";
    case EACCES:
        return "EACCES";
    case EPERM:
        return "EPERM";
    case EISDIR:
        return "EISDIR";
    case ENOENT:
        return "ENOENT";
    case ENOTDIR:
        return "ENOTDIR";
    case EROFS:
        return "EROFS";
    case EFBIG:
        return "EFBIG";
    case ENOMEM:
        return "ENOMEM";
    case EMFILE:
        return "EMFILE";
    default:
        return "";
    }
}

// Appends to the text at `out`, which has room for `room` bytes in all.
class Json {
public:
    Json(char* out, size_t room) : m_out(out), m_room(room) { m_out[0] = '\0'; }
    void Raw(const char* text)
    {
        for (; *text != '\0'; ++text) {
            Put(*text);
        }
    }
    void Number(long value)
    {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%ld", value);
        Raw(digits);
    }
    // A string in quotes; the C library's texts and the table's names are
    // ASCII, and anything else passes as it is.
    void String(const char* text)
    {
        Put('"');
        for (; text != nullptr && *text != '\0'; ++text) {
            const unsigned char c = static_cast<unsigned char>(*text);
            if (c == '"' || c == '\\') {
                Put('\\');
                Put(*text);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                Raw(escaped);
            } else {
                Put(*text);
            }
        }
        Put('"');
    }
    void Reason(const ::Reason& reason)
    {
        Raw("{\"error\":");
        String(ErrorName(reason.error));
        Raw(",\"text\":");
        String(reason.text);
        Raw("}");
    }
    bool Whole() const { return m_used < m_room; }

private:
    void Put(char c)
    {
        if (m_used + 1 < m_room) {
            m_out[m_used] = c;
            m_out[m_used + 1] = '\0';
        }
        ++m_used;
    }
    char* m_out;
    size_t m_room;
    size_t m_used = 0;
};

void WriteOutcome(Json& json, const RunOutcome& run)
{
    json.Raw("{\"status\":");
    json.Number(run.status);
    json.Raw(",\"opened\":");
    json.Raw(run.opened ? "true" : "false");
    json.Raw(",\"noDiskImage\":");
    json.Raw(run.noDiskImage ? "true" : "false");
    json.Raw(",\"notAnImage\":");
    json.Raw(run.notAnImage ? "true" : "false");
    json.Raw(",\"japaneseLine\":");
    json.String(run.opened ? "none" : JapaneseFormName(JapaneseLineForm()));
    // The least that a file holding a disk image has, for the words on one
    // too short for it.
    json.Raw(",\"headerSize\":");
    json.Number(D88_HEADER_SIZE);
    json.Raw(",\"readError\":");
    if (run.readError != 0) {
        json.Reason(ReasonOf(run.readError));
    } else {
        json.Raw("null");
    }
    json.Raw(",\"rows\":[");
    for (int32_t i = 0; i < run.rowCount; ++i) {
        const ExtractOutcome& row = run.rows[i];
        json.Raw(i == 0 ? "{\"name\":" : ",{\"name\":");
        json.String(row.name);
        json.Raw(",\"result\":");
        json.String(ResultName(row.result));
        json.Raw(",\"size\":");
        json.Number(row.wanted);
        json.Raw(",\"delivered\":");
        json.Number(row.delivered);
        json.Raw(",\"track\":");
        json.Number(row.track);
        json.Raw(",\"sector\":");
        json.Number(row.sector);
        json.Raw(",\"pastAddressLimit\":");
        json.Raw(row.pastAddressLimit ? "true" : "false");
        json.Raw(",\"stopTrack\":");
        json.Number(row.stopTrack);
        json.Raw(",\"stopNote\":");
        json.String(StopNoteName(StopNoteOf(row)));
        json.Raw(",\"reason\":");
        json.Reason(row.reason);
        json.Raw(",\"earlier\":");
        json.String(row.earlier);
        json.Raw("}");
    }
    json.Raw("]}");
}

}  // namespace

// Cuts the extracts of the image at `imagePath` into the current directory
// and returns the exit status that the console program would. The image is
// closed again, as the program closes it when it exits, so that the page
// can remove it.
extern "C" EMSCRIPTEN_KEEPALIVE int d88cut_run(const char* imagePath)
{
    const int status = CutImage(g_d88, imagePath, g_outcome);
    g_d88.Open(nullptr);
    return status;
}

// What the last run did, as JSON: its status, whether the image opened and
// what it held, the form of its fixed Japanese line, and one entry for each
// row of the table that it walked.
extern "C" EMSCRIPTEN_KEEPALIVE const char* d88cut_outcome()
{
    static char text[8192];
    Json json(text, sizeof text);
    WriteOutcome(json, g_outcome);
    return json.Whole() ? text : "{\"status\":-1,\"opened\":false,\"japaneseLine\":\"none\",\"rows\":[]}";
}

int main()
{
    PrepareStandardOutput();
    TakeWriteSignalsAsErrors();
    return 0;
}
