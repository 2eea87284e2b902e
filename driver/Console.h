// Writing to a console window or a terminal as the characters that a
// message stands for.
#ifndef DRIVER_CONSOLE_H
#define DRIVER_CONSOLE_H

// Where standard error is a console that takes characters rather than
// bytes (Windows), writes the UTF-8 message there as its characters,
// whatever the console's code page, and returns true. False, with nothing
// written, where standard error is a file, a pipe or a terminal that takes
// bytes, and for a message of plain ASCII or one that is no UTF-8, such as
// the fixed Shift-JIS line: those go as their bytes.
bool WriteToConsole(const char* message, int length);

// The form in which a line of Japanese reaches whoever reads standard
// error: the fixed Shift-JIS bytes wherever it is a file or a pipe, where
// scripts and logs may compare them; the same words in UTF-8 on a terminal
// or a console that shows UTF-8; nothing on a terminal whose character set
// holds no Japanese, where the English line behind it says the same.
enum class JapaneseForm { SHIFT_JIS, UTF8, NONE };
JapaneseForm JapaneseLineForm();

#endif  // DRIVER_CONSOLE_H
