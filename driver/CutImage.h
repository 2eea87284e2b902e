// The tool's whole run on one image, from opening it to the exit status:
// what the program's entry point does after checking its command line, and
// what the fuzz target and the benchmark run to do exactly the same.
#ifndef DRIVER_CUTIMAGE_H
#define DRIVER_CUTIMAGE_H

// Exit statuses of the tool.
constexpr int EXIT_ALL_EXTRACTED = 0;
constexpr int EXIT_USAGE_OR_OPEN = 1;
constexpr int EXIT_INCOMPLETE = 2;

// Opens the image at `imagePath` with g_d88, selects its first disk, walks
// the extraction table into the current directory and checks standard
// output. Returns EXIT_ALL_EXTRACTED, EXIT_USAGE_OR_OPEN when the image
// cannot be opened, or EXIT_INCOMPLETE. The program prepares standard
// output (PrepareStandardOutput) and its writes (TakeWriteSignalsAsErrors)
// first; other callers need not.
int CutImage(const char* imagePath);

#endif  // DRIVER_CUTIMAGE_H
