// The tool's messages on standard error.
#ifndef DRIVER_STANDARDERROR_H
#define DRIVER_STANDARDERROR_H

// Keeps every later message off standard error, or lets them through
// again: a standard error that leads to the image, or may, is never
// written into.
void SilenceStandardError(bool silenced);

// Prints one message, formatted as by printf, on standard error at once,
// unless standard error has been silenced.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void PrintError(const char* format, ...);

// Prints "d88cut: SUBJECT: " and the message, formatted as by printf: the
// form of every line that names a file or a stream and what befell it.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void PrintProblem(const char* subject, const char* format, ...);

#endif  // DRIVER_STANDARDERROR_H
