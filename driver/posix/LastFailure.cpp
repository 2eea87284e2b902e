/*
 * Failure reasons live in errno, so LastFailure must directly follow the failed call.
 */
#include <cerrno>

#include "driver/SystemReason.h"

void ForgetLastFailure() { errno = 0; }

Reason LastFailure() { return ReasonOf(errno); }
