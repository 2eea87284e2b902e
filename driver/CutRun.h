// One run of the tool on one image: the reader that it reads through, what
// it did so far, and what it knows of the files that it touches.
#ifndef DRIVER_CUTRUN_H
#define DRIVER_CUTRUN_H

#include "d88/D88File.h"
#include "driver/OutputFile.h"
#include "driver/RunOutcome.h"

struct CutRun {
    D88File& reader;
    RunOutcome& outcome;
    // The image, the standard streams that are files, and every output
    // opened so far: no extract is written over any of them.
    ProtectedFiles files;
    // Why the image's identity is unknown, or 0: while it is, no file on a
    // disk can be told apart from the image, and none is written.
    int imageIdentityError;
};

// A run that reads through `reader` and notes what it does in `outcome`,
// which starts afresh.
CutRun BeginCutRun(D88File& reader, const char* imagePath, RunOutcome& outcome);

#endif  // DRIVER_CUTRUN_H
