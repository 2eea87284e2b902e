// The tool's messages on standard error.
#ifndef DRIVER_STANDARDERROR_H
#define DRIVER_STANDARDERROR_H

// Prints one message, formatted as by printf, on standard error at once.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void PrintError(const char* format, ...);

// From now on nothing is printed on standard error, which leads to the
// image that the run reads: a message would be written into it.
void SilenceStandardError(bool silenced);
bool StandardErrorIsSilenced();

#endif  // DRIVER_STANDARDERROR_H
