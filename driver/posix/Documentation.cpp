/*
 * Points readers to the manual page and accepts no further help option.
 */
#include "driver/Documentation.h"

const char* WhereToReadMore() { return "the manual page d88cut(1) tells more.\n"; }

bool IsPlatformHelpOption(const char*) { return false; }
