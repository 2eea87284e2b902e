// What the run knows of the image: which file it is, which files the
// standard streams lead to, and whether its read error has been told.
#ifndef DRIVER_IMAGEINUSE_H
#define DRIVER_IMAGEINUSE_H

#include "driver/CutRun.h"

// Asks, once, where standard error and standard output lead, as the run
// begins and before the image is opened: what was learnt holds for the
// whole run.
void NoteStandardStreams(CutRun& run);

// Takes note of the image that the run's reader has just opened. Standard
// output or standard error that leads to the same file, or to a file that
// cannot be told apart from it, is kept from writing into it.
void NoteTheImage(CutRun& run);

// Notes the reader's read error in the outcome and tells it, once, as
// soon as the reader has met one: in front of the line of the first row
// that it cut short, or of every row when it came while the image was
// opened.
void TellReadErrorOnce(CutRun& run);

#endif  // DRIVER_IMAGEINUSE_H
