// The tool's lines on standard output, and whether they all arrived.
#ifndef DRIVER_STANDARDOUTPUT_H
#define DRIVER_STANDARDOUTPUT_H

#include "driver/RunOutcome.h"

// Makes standard output unbuffered, before anything is printed, so that
// the C library need not ask what kind of file it is.
void PrepareStandardOutput();

// Starts a run's lines: standard output leads where `contact` says, no
// line has been lost yet, and the error mark that a failed write of an
// earlier run left on the stream is cleared.
void BeginStandardOutput(ImageContact contact);

// Prints "cutting ... NAME" and pushes it out at once, unless standard
// output may lead to the image, so that it stands before anything that
// the row brings about later, also in a log that takes standard output
// and standard error together, and even if the process is killed before
// it ends.
void PrintCuttingLine(const char* name);

// Pushes out whatever standard output still holds, and notes in `run`
// where it led and whether everything written to it arrived. True when it
// did.
bool FinishStandardOutput(RunOutcome& run);

#endif  // DRIVER_STANDARDOUTPUT_H
