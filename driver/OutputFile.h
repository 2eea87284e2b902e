// Opening an extract's file for writing, never the image's, the file that
// standard output or standard error leads to, nor a file that the run has
// already written an extract to.
#ifndef DRIVER_OUTPUTFILE_H
#define DRIVER_OUTPUTFILE_H

#include <cstddef>
#include <cstdint>

#include "d88/FileIdentity.h"
#include "driver/CutTable.h"
#include "driver/OutputCalls.h"
#include "driver/StreamKind.h"
#include "driver/SystemReason.h"

// An output that the run has opened for writing, under its name.
struct EarlierOutput {
    const char* name;
    OutputIdentity known;
    d88::FileIdentity identity;
    Reason unknown;  // why the system would not tell which file it is
};

// The files that no extract may be written over: the image, the files
// that standard output and standard error lead to, which the run writes
// through descriptors of their own, whatever kind of file they are, and
// the outputs written before. A stream whose identity is unknown is not
// among them; the run keeps such a stream from writing where it may reach
// the image instead.
struct ProtectedFiles {
    bool imageIsAFile;  // false for a device that has no identity, which no disk file can be
    d88::FileIdentity image;
    StreamTarget standardOutput;
    StreamTarget standardError;
    int32_t earlierCount;
    EarlierOutput earlier[CUT_ROW_COUNT];
};

// What opening an output came to. An output refused for an earlier one
// comes with that one's name; one that may be a standard stream whose file
// the system would not tell, with the stream's name in its place.
enum class OutputOpening {
    OPENED,
    IS_THE_IMAGE,
    IS_STANDARD_OUTPUT,
    IS_STANDARD_ERROR,
    IS_AN_EARLIER_OUTPUT,
    MAY_BE_AN_EARLIER_OUTPUT,
    // The name led to no file, and opening it made the file that it leads
    // to, which the system would not identify: left as made, empty.
    MADE_BUT_UNKNOWN,
    FAILED
};

// An extract's open file, written through the system's descriptor: no C
// stream is made, so nothing can fail between creating a file and writing
// it, and a file that this run creates is never removed again by its name,
// which by then may lead to another's file.
struct OutputFile {
    int descriptor;
    OutputIdentity known;
    d88::FileIdentity identity;
    Reason unknown;  // why its identity is unknown
};

// Opens the file `name` for writing, creating it when it does not exist.
// An existing file is opened without emptying it and compared with the
// protected files: if it is one of them (by the same name, a symbolic link
// or a hard link, whatever kind of file it is; the null device, which
// keeps nothing, may be standard output and standard error as well), or
// may be an earlier output, it is closed untouched and
// `earlier` names that output where there is one; for one that it may be,
// `reason` tells why that output's identity is unknown. It is emptied last, when
// nothing short of writing can fail any more. The name is never looked at
// apart from opening it, so no link that appears or goes in between can
// lead the emptying to a protected file. FAILED comes with the system's
// reason and leaves the directory as it was; MADE_BUT_UNKNOWN with the
// system's reason too, and the file that the link led to made and empty.
OutputOpening OpenOutputFile(const char* name, const ProtectedFiles& files, OutputFile& file, const char*& earlier,
                             Reason& reason);

// Writes all of `bytes`; false with the reason of the write that failed.
bool WriteOutputFile(const OutputFile& file, const uint8_t* bytes, size_t size, Reason& reason);

// Closes the file; false with the reason when the system says that the
// data may not have reached it, as some systems tell a full disk only now.
bool CloseOutputFile(const OutputFile& file, Reason& reason);

#endif  // DRIVER_OUTPUTFILE_H
