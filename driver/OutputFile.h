// Opening an extract's file for writing, never the image's.
#ifndef DRIVER_OUTPUTFILE_H
#define DRIVER_OUTPUTFILE_H

#include <cstdio>

#include "d88/FileIdentity.h"
#include "driver/SystemReason.h"

enum class OutputOpening { OPENED, IS_THE_IMAGE, FAILED };

// Opens the file `name` for writing, creating it when it does not exist,
// as an unbuffered stream in `stream`. The file is opened without emptying
// it, and what was opened is compared with `image`: if it is the image (by
// the same name, a symbolic link to it or a hard link of it), it is closed
// untouched. Only then is it emptied. The name is never looked at apart
// from opening it, so no link that appears or goes in between can lead the
// emptying to the image. FAILED comes with the system's reason.
OutputOpening OpenOutputFile(const char* name, const FileIdentity& image, std::FILE*& stream, Reason& reason);

#endif  // DRIVER_OUTPUTFILE_H
