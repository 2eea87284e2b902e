/*
 * Turns the failure of the latest call into a Reason, from the Windows error code or else from
 * errno. ForgetLastFailure must run just before that call, since a stale Windows code would win
 * over a fresh errno.
 */
#include <cerrno>
#include <cstdio>

#include <windows.h>

#include "driver/SystemReason.h"

namespace {

// The system's own message in English, as plain ASCII without its closing
// full stop; the error's number where there is no such message.
Reason WindowsReason(DWORD code)
{
    Reason reason;
    reason.error = 0;
    // A message too long for this buffer makes FormatMessageA return 0, which leads to the
    // numbered text below.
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
        (void)std::snprintf(reason.text, sizeof reason.text, "%s", message);
    } else {
        (void)std::snprintf(reason.text, sizeof reason.text, "Windows error %lu", static_cast<unsigned long>(code));
    }
    return reason;
}

}  // namespace

void ForgetLastFailure()
{
    errno = 0;
    SetLastError(0);
}

Reason LastFailure()
{
    // Both values are saved first, because building the text may itself change them.
    const int error = errno;
    const DWORD code = GetLastError();
    return code != 0 ? WindowsReason(code) : ReasonOf(error);
}
