/*
 * Copies strerror's text into the Reason itself, cut to 159 bytes if longer.
 */
#include "driver/SystemReason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

Reason ReasonOf(int error)
{
    Reason reason;
    reason.error = error != 0 ? error : EIO;
    (void)std::snprintf(reason.text, sizeof reason.text, "%s", std::strerror(reason.error));
    return reason;
}
