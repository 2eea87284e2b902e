// What the run knows of the image that g_d88 reads: the path that it was
// given by, which file it is (asked of the reader once, when it has been
// opened) and whether its read error has been told. The image's own two
// messages are printed here.
#ifndef DRIVER_IMAGEINUSE_H
#define DRIVER_IMAGEINUSE_H

#include "d88/FileIdentity.h"
#include "driver/SystemReason.h"

// Takes note of the image that g_d88 has just opened from `path`. Standard
// output or standard error that leads to the same file is kept from
// writing into it.
void TakeNoteOfTheImage(const char* path);

// Which file the image is; false, with the system's reason, when that could
// not be told.
bool GetImageIdentity(FileIdentity& identity, Reason& why);

// "d88cut: IMAGE: no disk image in the file", unless a read error kept the
// disk from being selected: the file may well hold a disk image.
void TellNoDiskImage();

// "d88cut: IMAGE: read error: REASON" once, as soon as g_d88 has met one:
// in front of the line of the first row that it cut short, or of every row
// when it came while the image was opened.
void TellReadErrorOnce();

#endif  // DRIVER_IMAGEINUSE_H
