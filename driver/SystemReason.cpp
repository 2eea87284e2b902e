#include "driver/SystemReason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void SetText(Reason& reason, const char* text)
{
    std::snprintf(reason.text, sizeof reason.text, "%s", text);
}

#ifdef _WIN32

// The system's own message in English, as plain ASCII without its closing
// full stop; the error's number where there is no such message.
Reason WindowsReason(DWORD code)
{
    Reason reason;
    char message[sizeof reason.text];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), message, sizeof message, nullptr);
    while (length > 0 && (message[length - 1] == '\r' || message[length - 1] == '\n' ||
                          message[length - 1] == ' ' || message[length - 1] == '.')) {
        --length;
    }
    bool plain = length > 0;
    for (DWORD i = 0; i < length; ++i) {
        plain = plain && message[i] >= 0x20 && message[i] < 0x7F;
    }
    if (plain) {
        message[length] = '\0';
        SetText(reason, message);
    } else {
        std::snprintf(reason.text, sizeof reason.text, "Windows error %lu", static_cast<unsigned long>(code));
    }
    return reason;
}

#endif

}  // namespace

Reason ReasonOf(int error)
{
    Reason reason;
    // A failure that left no errno is told as the most general one.
    SetText(reason, std::strerror(error != 0 ? error : EIO));
    return reason;
}

void ForgetLastFailure()
{
    errno = 0;
#ifdef _WIN32
    SetLastError(0);
#endif
}

Reason LastFailure()
{
    const int error = errno;
#ifdef _WIN32
    const DWORD code = GetLastError();
    if (code != 0) {
        return WindowsReason(code);
    }
#endif
    return ReasonOf(error);
}
