// The tool's whole run on one image, from opening it to the exit status:
// what the program's entry point does after checking its command line, and
// what the page, the fuzz target and the benchmark run to do exactly the
// same.
#ifndef DRIVER_CUTIMAGE_H
#define DRIVER_CUTIMAGE_H

#include "d88/D88File.h"
#include "driver/RunOutcome.h"

// Opens the image at `imagePath` with `reader`, selects its first disk,
// walks the extraction table into the current directory and checks
// standard output, printing the console's lines as it goes; `outcome`
// holds what the run did, and its status is returned: EXIT_ALL_EXTRACTED,
// EXIT_USAGE_OR_OPEN when the image cannot be opened, or EXIT_INCOMPLETE.
// The reader is left open on the image. The program prepares standard
// output (PrepareStandardOutput) and its writes (TakeWriteSignalsAsErrors)
// first; other callers need not.
int CutImage(D88File& reader, const char* imagePath, RunOutcome& outcome);

#endif  // DRIVER_CUTIMAGE_H
