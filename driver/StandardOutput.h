// The tool's lines on standard output, and whether they all arrived.
#ifndef DRIVER_STANDARDOUTPUT_H
#define DRIVER_STANDARDOUTPUT_H

// Makes standard output unbuffered, before anything is printed, so that
// the C library need not ask what kind of file it is.
void PrepareStandardOutput();

// Whether a standard stream leads to the image that the run reads.
enum class ImageContact { NONE, IS_THE_IMAGE, MAY_BE_THE_IMAGE };

// Where standard output leads. Unless that is elsewhere than the image,
// from now on no line is written to it, and the run ends as one whose
// output was lost.
void SetStandardOutputContact(ImageContact contact);

// Prints "cutting ... NAME" and pushes it out at once, so that it stands
// before anything that the row brings about later, also in a log that takes
// standard output and standard error together, and even if the process is
// killed before it ends.
void PrintCuttingLine(const char* name);

// Pushes out whatever standard output still holds. True when everything
// written to it arrived; otherwise prints "d88cut: standard output: REASON"
// on standard error and returns false.
bool FinishStandardOutput();

#endif  // DRIVER_STANDARDOUTPUT_H
