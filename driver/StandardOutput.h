// The tool's lines on standard output, and whether they all arrived.
#ifndef DRIVER_STANDARDOUTPUT_H
#define DRIVER_STANDARDOUTPUT_H

// Makes standard output unbuffered, before anything is printed, so that
// the C library need not ask what kind of file it is.
void PrepareStandardOutput();

// Prints "cutting ... NAME" and pushes it out at once, unless standard
// output may lead to the image (g_run says where it leads), so that it stands
// before anything that the row brings about later, also in a log that takes
// standard output and standard error together, and even if the process is
// killed before it ends.
void PrintCuttingLine(const char* name);

// Pushes out whatever standard output still holds. True when everything
// written to it arrived; otherwise prints "d88cut: standard output: REASON"
// on standard error and returns false.
bool FinishStandardOutput();

#endif  // DRIVER_STANDARDOUTPUT_H
