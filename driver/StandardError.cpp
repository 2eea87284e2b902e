#include "driver/StandardError.h"

#include <cstdarg>
#include <cstdio>

#include "driver/Console.h"
#include "driver/WriteAll.h"

namespace {

bool g_silenced = false;

}  // namespace

void SilenceStandardError(bool silenced) { g_silenced = silenced; }

void PrintError(const char* format, ...)
{
    if (g_silenced) {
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
