// SPDX-License-Identifier: BSD-2-Clause
#include "driver/Report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "driver/Outputs.h"
#include "driver/Platform.h"

// Every message that the tool can print: each format is a macro, so that
// the compiler still checks every call against it, and the list below
// names them all with the words that stand for their parts, as the manual
// writes them (the manual is checked against it).

// Lines of their own.
#define MESSAGE_CUTTING "cutting ... %s\n"
#define MESSAGE_USAGE "Usage: %s [d88file]\n"
#define MESSAGE_UNRECOGNIZED_OPTION "d88cut: unrecognized option '%s'\nTry 'd88cut --help' for more information.\n"

// What befell a file or a stream, behind "d88cut: SUBJECT: " (PrintProblem).
#define MESSAGE_CANNOT_OPEN "cannot open: %s\n"
#define MESSAGE_NO_DISK_IMAGE "no disk image in the file\n"
#define MESSAGE_NOT_AN_IMAGE "does not look like a D88 image holding these extracts\n"
#define MESSAGE_READ_ERROR "read error: %s\n"
#define MESSAGE_CUT_SHORT "only %d of %d bytes read, rest zero-filled%s\n"
#define MESSAGE_NOT_FOUND "track %d sector %d not found on the disk%s\n"
#define MESSAGE_PAST_ADDRESS_LIMIT " (past the 2 GiB that the reader addresses)"
#define MESSAGE_FILE_ENDS_BEFORE_TRACK " (the file ends before track %d)"
#define MESSAGE_FILE_ENDS_INSIDE_TRACK " (the file ends inside track %d)"
#define MESSAGE_NOT_CREATED "cannot create the file: %s\n"
#define MESSAGE_MADE_NOT_WRITTEN "made the file it leads to, but cannot tell which file that is (%s); left empty, not written\n"
#define MESSAGE_WRITE_FAILED "write failed: %s\n"
#define MESSAGE_CLOSE_FAILED "close failed: %s\n"
#define MESSAGE_IS_THE_IMAGE "is the image file itself; not overwritten\n"
#define MESSAGE_IS_STANDARD_OUTPUT "is standard output; not written\n"
#define MESSAGE_IS_STANDARD_ERROR "is standard error; not written\n"
#define MESSAGE_SAME_AS_EARLIER "is the same file as %s; not written\n"
#define MESSAGE_MAY_BE_EARLIER "cannot be told apart from %s (%s); not written\n"
#define MESSAGE_STREAM_IS_THE_IMAGE "is the image file itself; not written\n"
#define MESSAGE_STREAM_MAY_BE_THE_IMAGE "cannot be told apart from the image file; not written\n"
#define MESSAGE_REASON "%s\n"

// The closing lines of a console window of the program's own (Windows).
#define MESSAGE_ALL_WRITTEN_TO "\nThe %s extracts were written to %s\n"
#define MESSAGE_SOME_WRITTEN_TO "\nNot every extract was written in full (see above); what was written is in %s\n"
#define MESSAGE_NOTHING_WRITTEN                                                                                     \
    "\nNothing was written. Drop a .d88 file onto d88cut.exe to cut it; the extracts then go into the folder that " \
    "Windows starts the program in.\n"
#define MESSAGE_PRESS_ENTER "Press Enter to close this window.\n"
// The same in Japanese, for a user whose display language is Japanese.
#define MESSAGE_ALL_WRITTEN_TO_JAPANESE "\n%d つのファイルをすべて %s に書き出しました。\n"
#define MESSAGE_SOME_WRITTEN_TO_JAPANESE "\n完全には書き出せなかったファイルがあります（詳しくは上の表示をご覧ください）。書き出したファイルは %s にあります。\n"
#define MESSAGE_NOTHING_WRITTEN_JAPANESE "\n何も書き出していません。D88 ファイル（.d88 など）を d88cut.exe にドロップすると切り出します。切り出したファイルは、Windows が決める作業フォルダーに書き出されます。\n"
#define MESSAGE_PRESS_ENTER_JAPANESE "Enter キーを押すとこのウィンドウが閉じます。\n"

// "The file cannot be opened." in Shift-JIS, the tool's own wording and
// bytes, and the same words in UTF-8, as this file and every Japanese text
// of the tool is written.
#define MESSAGE_OPEN_FAILURE_SHIFT_JIS                                  \
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76" \
    "\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.\n"
#define MESSAGE_OPEN_FAILURE_UTF8 "ファイルをオープンできません.\n"
// The same words in EUC-JP, for a terminal of that character set.
#define MESSAGE_OPEN_FAILURE_EUC_JP                                     \
    "\xA5\xD5\xA5\xA1\xA5\xA4\xA5\xEB\xA4\xF2\xA5\xAA\xA1\xBC\xA5\xD7" \
    "\xA5\xF3\xA4\xC7\xA4\xAD\xA4\xDE\xA4\xBB\xA4\xF3.\n"

// The help: the usage line, what the tool does with the table in words,
// how a name that begins with '-' is given in this system's form of a
// path, and where to read more; in English, or in Japanese for a user who
// reads it. The short form stands in for a help too long for its buffer.
#define HELP_CUTS                                                              \
    "Cuts the %s fixed extracts %s out of the first\n"                         \
    "disk image of a D88 floppy-disk image file into the current directory;\n"
#define HELP_DASH_NAME_SLASH "a file whose name begins with '-' is named as ./-name.\n"
#define HELP_DASH_NAME_BACKSLASH "a file whose name begins with '-' is named as .\\-name.\n"
#define HELP_READ_MORE_IN_THE_MANUAL "the manual page d88cut(1) tells more.\n"
#define HELP_READ_MORE_IN_THE_README "README.txt beside d88cut.exe tells more.\n"
#define HELP_SHORT "Usage: d88cut [d88file]\n"
#define HELP_USAGE_JAPANESE "使い方: %s [d88file]\n"
#define HELP_CUTS_JAPANESE                                                        \
    "D88 形式のフロッピーディスクイメージファイルの最初のディスクイメージから、\n" \
    "決まった %d つの部分（%s）を切り出して、\n"                               \
    "現在のフォルダーにファイルとして書き出します。\n"
#define HELP_DASH_NAME_SLASH_JAPANESE "名前が「-」で始まるファイルは、./-name のように指定します。\n"
#define HELP_DASH_NAME_BACKSLASH_JAPANESE "名前が「-」で始まるファイルは、.\\-name のように指定します。\n"
#define HELP_READ_MORE_IN_THE_MANUAL_JAPANESE "詳しくは、マニュアルページ d88cut(1) を参照してください。\n"
#define HELP_READ_MORE_IN_THE_README_JAPANESE \
    "詳しくは、d88cut.exe と同じフォルダーにある README.ja.txt を参照してください。\n"
#define HELP_SHORT_JAPANESE "使い方: d88cut [d88file]\n"
#define VERSION_TEXT "d88cut %s\nCopyright (c) 2026, the d88cut authors. BSD 2-Clause License.\n"
#define CURRENT_FOLDER_UNTOLD "the current folder"
#define CURRENT_FOLDER_UNTOLD_JAPANESE "作業フォルダー"

namespace {

// The one buffer in which a message is formatted, and made into a
// console's characters where it goes to one: room for a long image path;
// a longer message is printed as it comes. Kept off the stack, which may
// be small; the run has one thread, and formats one message at a time.
struct MessageBuffer {
    char text[8192];
    wchar_t wide[8192];
};

MessageBuffer& Message()
{
    static MessageBuffer buffer;
    return buffer;
}

constexpr int WIDE_ROOM = static_cast<int>(sizeof(MessageBuffer::wide) / sizeof(MessageBuffer::wide[0]));

// The part of a line that names what befell a file or a stream is short;
// the subject in front of it, a path, may be long.
constexpr int DETAIL_ROOM = 1024;

// Writes the message's `length` bytes, formatted in the buffer, to
// standard error in one block, so that an interrupted write is made again
// and the message is never cut or doubled.
void WriteMessage(MessageBuffer& message, int length)
{
    if (WriteToConsole(stderr, message.text, length, message.wide, WIDE_ROOM)) {
        return;
    }
    Reason unused;
    (void)WriteAll(stderr, message.text, static_cast<size_t>(length), unused);
}

// Prints one message, formatted as by printf, on standard error at once,
// unless standard error is silenced: it leads to the image, or may.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void PrintError(bool silenced, const char* format, ...)
{
    if (silenced) {
        return;
    }
    MessageBuffer& message = Message();
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(message.text, sizeof message.text, format, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<size_t>(length) < sizeof message.text) {
        WriteMessage(message, length);
        return;
    }
    va_start(arguments, format);
    (void)std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

// Prints "d88cut: SUBJECT: " and the message, formatted as by printf: the
// form of every line that names a file or a stream and what befell it.
// What befell it is cut at DETAIL_ROOM - 1 bytes; a line too long for the
// buffer is printed as it comes.
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
void PrintProblem(bool silenced, const char* subject, const char* format, ...)
{
    if (silenced) {
        return;
    }
    MessageBuffer& message = Message();
    constexpr int ROOM = static_cast<int>(sizeof message.text);
    const int prefix = std::snprintf(message.text, sizeof message.text, "d88cut: %s: ", subject);
    if (prefix >= 0 && prefix < ROOM) {
        const int room = ROOM - prefix < DETAIL_ROOM ? ROOM - prefix : DETAIL_ROOM;
        std::va_list arguments;
        va_start(arguments, format);
        const int full = std::vsnprintf(message.text + prefix, static_cast<size_t>(room), format, arguments);
        va_end(arguments);
        const int detail = full < 0 ? 0 : full < DETAIL_ROOM ? full : DETAIL_ROOM - 1;
        if (prefix + detail < ROOM) {
            WriteMessage(message, prefix + detail);
            return;
        }
    }
    // Too long for the buffer: what befell the subject, cut as above, is
    // formatted alone, and the line printed as it comes.
    std::va_list arguments;
    va_start(arguments, format);
    (void)std::vsnprintf(message.text, DETAIL_ROOM, format, arguments);
    va_end(arguments);
    (void)std::fprintf(stderr, "d88cut: %s: %s", subject, message.text);
}

// Prints `text` on standard output; false, with the reason told, when it
// could not be written.
bool PrintInformation(const char* text, size_t length)
{
    // A console takes the Japanese help as characters, as standard error's
    // lines; plain ASCII goes as its bytes.
    if (length < sizeof(MessageBuffer::text) &&
        WriteToConsole(stdout, text, static_cast<int>(length), Message().wide, WIDE_ROOM)) {
        return true;
    }
    Reason reason;
    if (!WriteAll(stdout, text, length, reason)) {
        PrintProblem(false, STANDARD_OUTPUT_NAME, MESSAGE_REASON, reason.text);
        return false;
    }
    return true;
}

// The numbers as English words, up to ten.
constexpr const char* NUMBER_WORDS[] = {"no", "one", "two", "three", "four", "five",
                                        "six", "seven", "eight", "nine", "ten"};
static_assert(CUT_ROW_COUNT < static_cast<int32_t>(sizeof NUMBER_WORDS / sizeof NUMBER_WORDS[0]),
              "the help and the console's closing line name the number of extracts as a word");

// The number of extracts as an English word ("five").
const char* ExtractCountWord() { return NUMBER_WORDS[CUT_ROW_COUNT]; }

// Room for the extracts' names as an English list: the table's names are
// short, and it fits many times over.
constexpr size_t NAME_LIST_ROOM = CUT_ROW_COUNT * (sizeof cutTable[0].name + 6);
static_assert(sizeof "、" <= sizeof " and ", "a Japanese list takes no more room than an English one");

// The extracts' names as a list into `list`, of NAME_LIST_ROOM bytes: in
// English ("OP, OVER, END, DEMO1 and DEMO2"), or in Japanese
// ("OP、OVER、END、DEMO1、DEMO2").
const char* ExtractNameList(char* list, bool japanese)
{
    list[0] = '\0';
    size_t used = 0;
    for (int32_t i = 0; i < CUT_ROW_COUNT; ++i) {
        const char* separator = i == 0 ? "" : japanese ? "、" : i + 1 == CUT_ROW_COUNT ? " and " : ", ";
        const int length = std::snprintf(list + used, NAME_LIST_ROOM - used, "%s%s", separator, cutTable[i].name);
        if (length < 0 || static_cast<size_t>(length) >= NAME_LIST_ROOM - used) {
            break;
        }
        used += static_cast<size_t>(length);
    }
    return list;
}

// Room for the note at the end of a row's line, the longest of them with
// any track index.
constexpr size_t STOP_NOTE_ROOM = 64;

// The note that ends a row's line (StopNoteOf), in words.
const char* StopNoteText(const ExtractOutcome& extract, char (&note)[STOP_NOTE_ROOM])
{
    const int track = static_cast<int>(extract.stopTrack);
    int length = -1;
    switch (StopNoteOf(extract)) {
    case StopNote::PAST_ADDRESS_LIMIT:
        return MESSAGE_PAST_ADDRESS_LIMIT;
    case StopNote::FILE_ENDS_BEFORE_TRACK:
        length = std::snprintf(note, sizeof note, MESSAGE_FILE_ENDS_BEFORE_TRACK, track);
        break;
    case StopNote::FILE_ENDS_INSIDE_TRACK:
        length = std::snprintf(note, sizeof note, MESSAGE_FILE_ENDS_INSIDE_TRACK, track);
        break;
    case StopNote::NONE:
        break;
    }
    return length > 0 && static_cast<size_t>(length) < sizeof note ? note : "";
}

// The standard output of the run, from the first failure on, which the
// rest would only meet again.
void NoteStandardOutputFailure(RunOutcome& run, const Reason& reason)
{
    if (!run.standardOutputFailed) {
        run.standardOutputFailed = true;
        run.standardOutputFailure = reason;
    }
}

// A message and the words for its parts, in order; the subject of a line
// that names a file or a stream comes first.
struct ListedMessage {
    const char* subject;  // or null for a line of its own
    const char* format;
    const char* parts[3];
};

const ListedMessage LISTED[] = {
    {nullptr, MESSAGE_USAGE, {"PROGRAM"}},
    {nullptr, MESSAGE_UNRECOGNIZED_OPTION, {"OPTION"}},
    {nullptr, MESSAGE_OPEN_FAILURE_UTF8, {}},
    {"IMAGE", MESSAGE_CANNOT_OPEN, {"REASON"}},
    {"IMAGE", MESSAGE_NO_DISK_IMAGE, {}},
    {"IMAGE", MESSAGE_READ_ERROR, {"REASON"}},
    {"IMAGE", MESSAGE_NOT_AN_IMAGE, {}},
    {nullptr, MESSAGE_CUTTING, {"NAME"}},
    {"NAME", MESSAGE_NOT_FOUND, {"T", "S", ""}},
    {"NAME", MESSAGE_CUT_SHORT, {"N", "M", ""}},
    {nullptr, MESSAGE_PAST_ADDRESS_LIMIT "\n", {}},
    {nullptr, MESSAGE_FILE_ENDS_BEFORE_TRACK "\n", {"T"}},
    {nullptr, MESSAGE_FILE_ENDS_INSIDE_TRACK "\n", {"T"}},
    {"NAME", MESSAGE_IS_THE_IMAGE, {}},
    {"NAME", MESSAGE_IS_STANDARD_OUTPUT, {}},
    {"NAME", MESSAGE_IS_STANDARD_ERROR, {}},
    {"NAME", MESSAGE_SAME_AS_EARLIER, {"EARLIER"}},
    {"NAME", MESSAGE_MAY_BE_EARLIER, {"EARLIER", "REASON"}},
    {"NAME", MESSAGE_NOT_CREATED, {"REASON"}},
    {"NAME", MESSAGE_MADE_NOT_WRITTEN, {"REASON"}},
    {"NAME", MESSAGE_WRITE_FAILED, {"REASON"}},
    {"NAME", MESSAGE_CLOSE_FAILED, {"REASON"}},
    {"standard output", MESSAGE_REASON, {"REASON"}},
    {"standard output", MESSAGE_STREAM_IS_THE_IMAGE, {}},
    {"standard output", MESSAGE_STREAM_MAY_BE_THE_IMAGE, {}},
    {nullptr, MESSAGE_USAGE HELP_CUTS, {"PROGRAM", "five", "OP, OVER, END, DEMO1 and DEMO2"}},
    {nullptr, HELP_DASH_NAME_SLASH, {}},
    {nullptr, HELP_DASH_NAME_BACKSLASH, {}},
    {nullptr, HELP_READ_MORE_IN_THE_MANUAL, {}},
    {nullptr, HELP_READ_MORE_IN_THE_README, {}},
    {nullptr, HELP_USAGE_JAPANESE HELP_CUTS_JAPANESE, {"PROGRAM", "5", "OP、OVER、END、DEMO1、DEMO2"}},
    {nullptr, HELP_DASH_NAME_SLASH_JAPANESE, {}},
    {nullptr, HELP_DASH_NAME_BACKSLASH_JAPANESE, {}},
    {nullptr, HELP_READ_MORE_IN_THE_MANUAL_JAPANESE, {}},
    {nullptr, HELP_READ_MORE_IN_THE_README_JAPANESE, {}},
    {nullptr, MESSAGE_ALL_WRITTEN_TO, {"five", "FOLDER"}},
    {nullptr, MESSAGE_SOME_WRITTEN_TO, {"FOLDER"}},
    {nullptr, MESSAGE_NOTHING_WRITTEN, {}},
    {nullptr, MESSAGE_PRESS_ENTER, {}},
    {nullptr, MESSAGE_ALL_WRITTEN_TO_JAPANESE, {"5", "FOLDER"}},
    {nullptr, MESSAGE_SOME_WRITTEN_TO_JAPANESE, {"FOLDER"}},
    {nullptr, MESSAGE_NOTHING_WRITTEN_JAPANESE, {}},
    {nullptr, MESSAGE_PRESS_ENTER_JAPANESE, {}},
};

class ListWriter {
public:
    ListWriter(char* out, size_t size) : m_out(out), m_size(size)
    {
        if (m_size > 0) {
            m_out[0] = '\0';
        }
    }
    void Put(char c)
    {
        if (m_length + 1 < m_size) {
            m_out[m_length] = c;
            m_out[m_length + 1] = '\0';
        }
        ++m_length;
    }
    void Put(const char* text)
    {
        for (; *text != '\0'; ++text) {
            Put(*text);
        }
    }
    size_t Length() const { return m_length; }

private:
    char* m_out;
    size_t m_size;
    size_t m_length = 0;
};

}  // namespace

JapaneseForm JapaneseLineForm()
{
    switch (StandardErrorCharacters()) {
    case TerminalCharacters::NOT_A_TERMINAL:
    case TerminalCharacters::SHIFT_JIS:
        return JapaneseForm::SHIFT_JIS;
    case TerminalCharacters::UTF8:
        return JapaneseForm::UTF8;
    case TerminalCharacters::EUC_JP:
        return JapaneseForm::EUC_JP;
    case TerminalCharacters::NO_JAPANESE:
        break;
    }
    return JapaneseForm::NONE;
}

void TellOpenFailure(const RunOutcome& run)
{
    // The fixed line in the form that the reader of standard error can
    // read; the plain line behind it names the file and says why anywhere.
    const bool silenced = run.standardErrorSilenced;
    switch (JapaneseLineForm()) {
    case JapaneseForm::SHIFT_JIS:
        PrintError(silenced, "%s", MESSAGE_OPEN_FAILURE_SHIFT_JIS);
        break;
    case JapaneseForm::UTF8:
        PrintError(silenced, "%s", MESSAGE_OPEN_FAILURE_UTF8);
        break;
    case JapaneseForm::EUC_JP:
        PrintError(silenced, "%s", MESSAGE_OPEN_FAILURE_EUC_JP);
        break;
    case JapaneseForm::NONE:
        break;
    }
    PrintProblem(silenced, run.imagePath, MESSAGE_CANNOT_OPEN, run.openFailure.text);
}

void TellNoDiskImage(const RunOutcome& run)
{
    PrintProblem(run.standardErrorSilenced, run.imagePath, MESSAGE_NO_DISK_IMAGE);
}

void TellNotAnImage(const RunOutcome& run)
{
    PrintProblem(run.standardErrorSilenced, run.imagePath, MESSAGE_NOT_AN_IMAGE);
}

void TellReadError(const RunOutcome& run)
{
    PrintProblem(run.standardErrorSilenced, run.imagePath, MESSAGE_READ_ERROR, ReasonOf(run.readError).text);
}

void TellExtract(const RunOutcome& run, const ExtractOutcome& extract)
{
    const bool silenced = run.standardErrorSilenced;
    const char* const name = extract.name;
    char note[STOP_NOTE_ROOM];
    switch (extract.result) {
    case ExtractResult::WRITTEN:
        break;
    case ExtractResult::CUT_SHORT:
        PrintProblem(silenced, name, MESSAGE_CUT_SHORT, static_cast<int>(extract.delivered),
                     static_cast<int>(extract.wanted), StopNoteText(extract, note));
        break;
    case ExtractResult::NOT_FOUND:
        PrintProblem(silenced, name, MESSAGE_NOT_FOUND, static_cast<int>(extract.track),
                     static_cast<int>(extract.sector), StopNoteText(extract, note));
        break;
    case ExtractResult::NOT_CREATED:
        PrintProblem(silenced, name, extract.madeEmpty ? MESSAGE_MADE_NOT_WRITTEN : MESSAGE_NOT_CREATED,
                     extract.reason.text);
        break;
    case ExtractResult::WRITE_FAILED:
        PrintProblem(silenced, name, MESSAGE_WRITE_FAILED, extract.reason.text);
        break;
    case ExtractResult::CLOSE_FAILED:
        PrintProblem(silenced, name, MESSAGE_CLOSE_FAILED, extract.reason.text);
        break;
    case ExtractResult::IS_THE_IMAGE:
        PrintProblem(silenced, name, MESSAGE_IS_THE_IMAGE);
        break;
    // Written through both, the stream's lines and the extract would land
    // in each other.
    case ExtractResult::IS_STANDARD_OUTPUT:
        PrintProblem(silenced, name, MESSAGE_IS_STANDARD_OUTPUT);
        break;
    case ExtractResult::IS_STANDARD_ERROR:
        PrintProblem(silenced, name, MESSAGE_IS_STANDARD_ERROR);
        break;
    case ExtractResult::SAME_AS_EARLIER:
        PrintProblem(silenced, name, MESSAGE_SAME_AS_EARLIER, extract.earlier);
        break;
    case ExtractResult::MAY_BE_EARLIER:
        PrintProblem(silenced, name, MESSAGE_MAY_BE_EARLIER, extract.earlier, extract.reason.text);
        break;
    }
}

void TellStandardOutput(const RunOutcome& run)
{
    const bool silenced = run.standardErrorSilenced;
    switch (run.standardOutputContact) {
    case ImageContact::IS_THE_IMAGE:
        PrintProblem(silenced, STANDARD_OUTPUT_NAME, MESSAGE_STREAM_IS_THE_IMAGE);
        return;
    case ImageContact::MAY_BE_THE_IMAGE:
        PrintProblem(silenced, STANDARD_OUTPUT_NAME, MESSAGE_STREAM_MAY_BE_THE_IMAGE);
        return;
    case ImageContact::NONE:
        break;
    }
    if (run.standardOutputFailed) {
        PrintProblem(silenced, STANDARD_OUTPUT_NAME, MESSAGE_REASON, run.standardOutputFailure.text);
    }
}

void BeginStandardOutput(RunOutcome& run, ImageContact contact)
{
    run.standardOutputContact = contact;
    run.standardOutputFailed = false;
    run.standardOutputFailure = Reason{};
    std::clearerr(stdout);
}

void PrintCuttingLine(RunOutcome& run, const char* name)
{
    // After the first failure the rest would only fail again.
    if (run.standardOutputContact != ImageContact::NONE || run.standardOutputFailed) {
        return;
    }
    // One block, so that an interrupted write is made again and the line
    // is never cut or doubled; the table's names are far shorter.
    char line[512];
    const int length = std::snprintf(line, sizeof line, MESSAGE_CUTTING, name);
    Reason reason;
    const bool written = length >= 0 && static_cast<size_t>(length) < sizeof line
                             ? WriteAll(stdout, line, static_cast<size_t>(length), reason)
                             : WriteAll(stdout, "cutting ... ", 12, reason) &&
                                   WriteAll(stdout, name, std::strlen(name), reason) &&
                                   WriteAll(stdout, "\n", 1, reason);
    if (!written) {
        NoteStandardOutputFailure(run, reason);
        return;
    }
    // A caller that kept standard output buffered gets the line out here.
    ForgetLastFailure();
    if (std::fflush(stdout) != 0) {
        NoteStandardOutputFailure(run, LastFailure());
    }
}

bool FinishStandardOutput(RunOutcome& run)
{
    if (run.standardOutputContact == ImageContact::NONE) {
        ForgetLastFailure();
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            NoteStandardOutputFailure(run, LastFailure());
        }
    }
    return run.standardOutputContact == ImageContact::NONE && !run.standardOutputFailed;
}

void TellUsage(const char* program) { PrintError(false, MESSAGE_USAGE, program); }

void TellUnrecognizedOption(const char* option) { PrintError(false, MESSAGE_UNRECOGNIZED_OPTION, option); }

bool PrintHelp(const char* program)
{
    const bool japanese = UserLanguageIsJapanese();
    const bool backslash = PathSeparator() == '\\';
    const bool manual = WhereTheDocumentationIs() == Documentation::MANUAL_PAGE;
    char names[NAME_LIST_ROOM];
    (void)ExtractNameList(names, japanese);
    MessageBuffer& message = Message();
    int length = 0;
    if (japanese) {
        length = std::snprintf(message.text, sizeof message.text, HELP_USAGE_JAPANESE HELP_CUTS_JAPANESE "%s%s",
                               program, static_cast<int>(CUT_ROW_COUNT), names,
                               backslash ? HELP_DASH_NAME_BACKSLASH_JAPANESE : HELP_DASH_NAME_SLASH_JAPANESE,
                               manual ? HELP_READ_MORE_IN_THE_MANUAL_JAPANESE : HELP_READ_MORE_IN_THE_README_JAPANESE);
    } else {
        length = std::snprintf(message.text, sizeof message.text, MESSAGE_USAGE HELP_CUTS "%s%s", program,
                               ExtractCountWord(), names, backslash ? HELP_DASH_NAME_BACKSLASH : HELP_DASH_NAME_SLASH,
                               manual ? HELP_READ_MORE_IN_THE_MANUAL : HELP_READ_MORE_IN_THE_README);
    }
    if (length >= 0 && static_cast<size_t>(length) < sizeof message.text) {
        return PrintInformation(message.text, static_cast<size_t>(length));
    }
    const char* const shortForm = japanese ? HELP_SHORT_JAPANESE : HELP_SHORT;
    return PrintInformation(shortForm, std::strlen(shortForm));
}

bool PrintVersion(const char* version)
{
    MessageBuffer& message = Message();
    const int length = std::snprintf(message.text, sizeof message.text, VERSION_TEXT, version);
    const bool fits = length >= 0 && static_cast<size_t>(length) < sizeof message.text;
    return PrintInformation(message.text, fits ? static_cast<size_t>(length) : std::strlen(message.text));
}

void TellEndInOwnConsole(int status, bool japanese, const char* folder, bool silenced)
{
    // In the language that Windows itself speaks to this user; the console
    // shows the Japanese through its wide call, whatever its code page.
    const char* const untold = japanese ? CURRENT_FOLDER_UNTOLD_JAPANESE : CURRENT_FOLDER_UNTOLD;
    const char* const where = folder != nullptr ? folder : untold;
    switch (status) {
    case EXIT_ALL_EXTRACTED:
        if (japanese) {
            PrintError(silenced, MESSAGE_ALL_WRITTEN_TO_JAPANESE, static_cast<int>(CUT_ROW_COUNT), where);
        } else {
            PrintError(silenced, MESSAGE_ALL_WRITTEN_TO, ExtractCountWord(), where);
        }
        break;
    case EXIT_INCOMPLETE:
        PrintError(silenced, japanese ? MESSAGE_SOME_WRITTEN_TO_JAPANESE : MESSAGE_SOME_WRITTEN_TO, where);
        break;
    default:
        PrintError(silenced, "%s", japanese ? MESSAGE_NOTHING_WRITTEN_JAPANESE : MESSAGE_NOTHING_WRITTEN);
        break;
    }
    PrintError(silenced, "%s", japanese ? MESSAGE_PRESS_ENTER_JAPANESE : MESSAGE_PRESS_ENTER);
}

size_t ListMessages(char* out, size_t size)
{
    ListWriter list(out, size);
    for (const ListedMessage& message : LISTED) {
        if (message.subject != nullptr) {
            list.Put("d88cut: ");
            list.Put(message.subject);
            list.Put(": ");
        }
        int part = 0;
        // The list's lines start where the message's text does: a blank line
        // in front of a console's closing line is no message.
        const char* text = message.format;
        while (*text == '\n') {
            ++text;
        }
        for (; *text != '\0'; ++text) {
            if (text[0] == '%' && (text[1] == 's' || text[1] == 'd')) {
                const char* word = part < 3 ? message.parts[part] : nullptr;
                list.Put(word != nullptr ? word : "");
                ++part;
                ++text;
            } else {
                list.Put(*text);
            }
        }
    }
    return list.Length();
}
