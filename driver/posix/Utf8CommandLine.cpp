#include "driver/Utf8CommandLine.h"

// The command line here is already the bytes that name the files.
void TakeArgumentsAsUtf8(int&, char**&) {}
