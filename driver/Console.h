// Writing to a console window as the characters that a message stands for.
#ifndef DRIVER_CONSOLE_H
#define DRIVER_CONSOLE_H

// Where standard error is a console that takes characters rather than
// bytes (Windows), writes the UTF-8 message there as its characters,
// whatever the console's code page, and returns true. False, with nothing
// written, where standard error is a file, a pipe or a terminal that takes
// bytes, and for a message of plain ASCII or one that is no UTF-8, such as
// the fixed Shift-JIS line: those go as their bytes.
bool WriteToConsole(const char* message, int length);

#endif  // DRIVER_CONSOLE_H
