// Opening an extract's file for writing, never the image's nor the file
// that standard output or standard error leads to.
#ifndef DRIVER_OUTPUTFILE_H
#define DRIVER_OUTPUTFILE_H

#include <cstdio>

#include "d88/FileIdentity.h"
#include "driver/SystemReason.h"

// The files that no extract may be written over: the image, and the files
// that standard output and standard error lead to, which the run writes
// through descriptors of their own. A stream that leads to no file, or to
// one that could not be identified, is not among them.
struct ProtectedFiles {
    d88::FileIdentity image;
    bool standardOutputIsAFile;
    d88::FileIdentity standardOutput;
    bool standardErrorIsAFile;
    d88::FileIdentity standardError;
};

enum class OutputOpening { OPENED, IS_THE_IMAGE, IS_STANDARD_OUTPUT, IS_STANDARD_ERROR, FAILED };

// Opens the file `name` for writing, creating it when it does not exist,
// as an unbuffered stream in `stream`. An existing file is opened without
// emptying it and compared with the protected files: if it is one of them
// (by the same name, a symbolic link or a hard link), it is closed
// untouched. It is emptied last, once its stream has been made, so that
// nothing is emptied when any step short of writing fails. A file that
// was created here and cannot be made ready is removed again, so that
// FAILED always leaves the directory as it was. The name is never looked
// at apart from opening it, so no link that appears or goes in between can
// lead the emptying to a protected file. FAILED comes with the system's
// reason.
OutputOpening OpenOutputFile(const char* name, const ProtectedFiles& protectedFiles, std::FILE*& stream,
                             Reason& reason);

#endif  // DRIVER_OUTPUTFILE_H
