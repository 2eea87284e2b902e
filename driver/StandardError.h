// The tool's messages on standard error.
#ifndef DRIVER_STANDARDERROR_H
#define DRIVER_STANDARDERROR_H

// Prints one message, formatted as by printf, on standard error at once,
// unless standard error may lead to the image (g_run.standardErrorSilenced).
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
