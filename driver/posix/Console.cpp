#include "driver/Console.h"

#include <clocale>
#include <cstring>

#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

// A terminal here takes the message's bytes as they are.
bool WriteToConsole(const char*, int) { return false; }

JapaneseForm JapaneseLineForm()
{
    if (isatty(2) != 1) {
        return JapaneseForm::SHIFT_JIS;
    }
    // The terminal's character set is the one that the user's locale names.
    // It is asked for here alone, and the program's own locale is put back,
    // so that nothing else the tool does depends on the environment.
    if (std::setlocale(LC_CTYPE, "") == nullptr) {
        return JapaneseForm::NONE;
    }
    const char* codeset = nl_langinfo(CODESET);
    JapaneseForm form = JapaneseForm::NONE;
    if (codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0)) {
        form = JapaneseForm::UTF8;
    } else if (codeset != nullptr && (strcasecmp(codeset, "SHIFT_JIS") == 0 || strcasecmp(codeset, "SJIS") == 0 ||
                                      strcasecmp(codeset, "CP932") == 0 || strcasecmp(codeset, "WINDOWS-31J") == 0)) {
        form = JapaneseForm::SHIFT_JIS;
    }
    (void)std::setlocale(LC_CTYPE, "C");
    return form;
}
