// What the run knows of the image that g_d88 reads, kept in g_run: which
// file it is (asked of the reader once, when it has been opened), which
// files the standard streams lead to, and whether the image's read error
// has been told. The image's own two messages are printed here.
#ifndef DRIVER_IMAGEINUSE_H
#define DRIVER_IMAGEINUSE_H

#include "driver/OutputFile.h"
#include "driver/RunState.h"
#include "driver/SystemReason.h"

// Takes note of the image that g_d88 has just opened. Standard output or
// standard error that leads to the same file, or to a file that cannot be
// told apart from it, is kept from writing into it.
void TakeNoteOfTheImage();

// The files that no extract may be written over; false, with the system's
// reason, when it could not be told which file the image is. The image is
// noted first if this run has not noted it yet.
bool GetProtectedFiles(ProtectedFiles& files, Reason& why);

// "d88cut: IMAGE: no disk image in the file", unless a read error kept the
// disk from being selected: the file may well hold a disk image.
void TellNoDiskImage();

// "d88cut: IMAGE: read error: REASON" once, as soon as g_d88 has met one:
// in front of the line of the first row that it cut short, or of every row
// when it came while the image was opened.
void TellReadErrorOnce();

#endif  // DRIVER_IMAGEINUSE_H
