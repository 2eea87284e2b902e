/*
 * Gives Windows its own help option, matched exactly, and its further-reading line.
 */
#include "driver/Documentation.h"

#include <cstring>

const char* WhereToReadMore() { return "README.txt beside d88cut.exe tells more.\n"; }

bool IsPlatformHelpOption(const char* argument) { return std::strcmp(argument, "/?") == 0; }
