#include "driver/Console.h"

#include <cstring>

#include <langinfo.h>
#include <locale.h>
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
    // It is read from a locale object of its own, so that the locale of the
    // process, which a caller of the run may have set, is never changed.
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        return JapaneseForm::NONE;
    }
    const char* codeset = nl_langinfo_l(CODESET, user);
    JapaneseForm form = JapaneseForm::NONE;
    if (codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0)) {
        form = JapaneseForm::UTF8;
    } else if (codeset != nullptr && (strcasecmp(codeset, "SHIFT_JIS") == 0 || strcasecmp(codeset, "SJIS") == 0 ||
                                      strcasecmp(codeset, "CP932") == 0 || strcasecmp(codeset, "WINDOWS-31J") == 0)) {
        form = JapaneseForm::SHIFT_JIS;
    }
    freelocale(user);
    return form;
}
