// What the program says of itself that differs by platform.
#ifndef DRIVER_DOCUMENTATION_H
#define DRIVER_DOCUMENTATION_H

// The last line of the help: where the user reads more.
const char* WhereToReadMore();

// Whether the argument asks for the help in this platform's own form, on
// top of --help and -h (/? on Windows).
bool IsPlatformHelpOption(const char* argument);

#endif  // DRIVER_DOCUMENTATION_H
