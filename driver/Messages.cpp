/*
 * Turns a table of message formats into one text in which words such as NAME or REASON stand where
 * a real run would put values. ListMessages takes the table row by row and sends each prefix, word
 * and plain character through ListWriter. The writer stores what fits and counts everything, so
 * the caller learns from the returned length whether the list was cut short.
 */
#include "driver/Messages.h"

#include <cstring>

namespace {

// A message and the words for its parts, in order; the subject of a line
// that names a file or a stream comes first.
struct ListedMessage {
    const char* subject;  // or null for a line of its own
    const char* format;
    // Slots left out are null and print as nothing, as does an empty word.
    const char* parts[3];
};

// Each format must bring its own newline, since none is added later; the address limit note,
// elsewhere a suffix, gets one here.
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
        // One byte stays reserved for the terminator: with a size of 4, three characters are
        // stored and the fourth is only counted. A size of 0 stores nothing.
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
            // Only %s and %d are replaced, whatever the word's type: "only %d of %d bytes read"
            // with N and M becomes "only N of M bytes read". Any other percent sign is copied as
            // it is.
            if (text[0] == '%' && (text[1] == 's' || text[1] == 'd')) {
                const char* word = part < 3 ? message.parts[part] : nullptr;
                list.Put(word != nullptr ? word : "");
                ++part;
                // Steps over the percent sign; the loop's own step passes the letter.
                ++text;
            } else {
                list.Put(*text);
            }
        }
    }
    return list.Length();
}
