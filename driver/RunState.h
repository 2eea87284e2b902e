// The driver's image reader, and what one run of the tool knows besides
// it, in one place: set up afresh by BeginRun at the start of every run,
// so that nothing of one run (a failed standard output, say) passes to the
// next in a program that runs the tool more than once, as the page, the
// fuzz target and the benchmark do.
#ifndef DRIVER_RUNSTATE_H
#define DRIVER_RUNSTATE_H

#include "d88/D88File.h"
#include "driver/OutputFile.h"
#include "driver/SystemReason.h"

// The image reader of the run, owned by the program's entry point: every
// program that cuts extracts defines it.
extern D88File g_d88;

// Whether a standard stream leads to the image that the run reads.
enum class ImageContact { NONE, IS_THE_IMAGE, MAY_BE_THE_IMAGE };

struct RunState {
    // The image's path as given, for the image's own messages.
    const char* imagePath = "image";
    // Whether the image that g_d88 has open has been identified for this
    // run, and the standard streams looked at; the next three follow.
    bool imageNoted = false;
    int imageIdentityError = 0;  // why the image's identity is unknown, or 0
    ProtectedFiles protectedFiles = {};
    bool readErrorTold = false;  // the image's read error has been told
    // Standard output: where it leads, and the first failure to write it.
    ImageContact standardOutputContact = ImageContact::NONE;
    bool standardOutputFailed = false;
    Reason standardOutputFailure = {};
    // Standard error leads to the image or may: nothing is printed on it.
    bool standardErrorSilenced = false;
};

extern RunState g_run;

// Starts a run on the image at `imagePath`: every field as above, and
// standard output's error mark, which a failed write of an earlier run
// would have left on the stream, cleared.
void BeginRun(const char* imagePath);

#endif  // DRIVER_RUNSTATE_H
