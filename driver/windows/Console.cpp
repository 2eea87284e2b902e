#include "driver/Console.h"

#include <cstdio>

#include <io.h>
#include <windows.h>

bool WriteToConsole(const char* message, int length)
{
    bool plain = true;
    for (int i = 0; i < length; ++i) {
        plain = plain && static_cast<unsigned char>(message[i]) < 0x80;
    }
    DWORD mode = 0;
    const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
    if (plain || !GetConsoleMode(console, &mode)) {
        return false;
    }
    static wchar_t wide[8192];  // one thread; kept off a small stack
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, message, length, wide, 8192);
    DWORD written = 0;
    return count > 0 && WriteConsoleW(console, wide, static_cast<DWORD>(count), &written, nullptr) &&
           written == static_cast<DWORD>(count);
}

JapaneseForm JapaneseLineForm()
{
    // A console shows every character through its wide call (above); a
    // file or a pipe gets the fixed bytes.
    DWORD mode = 0;
    const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
    return GetConsoleMode(console, &mode) ? JapaneseForm::UTF8 : JapaneseForm::SHIFT_JIS;
}
