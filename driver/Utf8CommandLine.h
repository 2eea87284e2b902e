// The command line as UTF-8 on every system. On Windows the C library's
// argument vector holds the arguments in the system's ANSI code page, in
// which a name with characters outside it, such as a Japanese one on a
// Western system, is lost; the system's own command line holds them all.
#ifndef DRIVER_UTF8COMMANDLINE_H
#define DRIVER_UTF8COMMANDLINE_H

// On Windows, replaces `argc` and `argv` with the arguments of the
// process's own command line in UTF-8, kept for the whole run; should that
// fail, they stay as they are. Elsewhere the arguments are left as given,
// already the bytes of the names.
void TakeArgumentsAsUtf8(int& argc, char**& argv);

#endif  // DRIVER_UTF8COMMANDLINE_H
