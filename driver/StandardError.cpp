#include "driver/StandardError.h"

#include <cstdarg>
#include <cstdio>

#include "driver/RunState.h"
#include "driver/WriteAll.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef _WIN32

// A message that names a file in UTF-8 is shown in a console as the
// characters they stand for, whatever the console's code page: the console
// takes them as UTF-16. True when the message went so. The fixed
// Shift-JIS message is no UTF-8 and goes as its bytes, as before, and so
// does everything written into a file or a pipe.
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

#else

bool WriteToConsole(const char*, int) { return false; }

#endif

}  // namespace

void PrintError(const char* format, ...)
{
    if (g_run.standardErrorSilenced) {
        return;
    }
    // Formatted first and written as one block, so that an interrupted
    // write is made again and the message is never cut or doubled. Room for
    // a long image path; a longer message is printed as it comes. Kept off
    // the stack, which may be small; the run has one thread.
    static char message[8192];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<size_t>(length) < sizeof message) {
        if (WriteToConsole(message, length)) {
            return;
        }
        Reason unused;
        (void)WriteAll(stderr, message, static_cast<size_t>(length), unused);
        return;
    }
    va_start(arguments, format);
    (void)std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

void PrintProblem(const char* subject, const char* format, ...)
{
    // The subject, a path, may be long; what befell it is a short line.
    static char detail[1024];
    std::va_list arguments;
    va_start(arguments, format);
    (void)std::vsnprintf(detail, sizeof detail, format, arguments);
    va_end(arguments);
    PrintError("d88cut: %s: %s", subject, detail);
}
