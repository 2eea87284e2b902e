// SPDX-License-Identifier: BSD-2-Clause
// What one run of the tool did, as data: one outcome for each row of the
// table and a few facts about the image and the standard streams. The
// console's lines and the page's rows are both made from it; nothing reads
// them back out of a message.
#ifndef DRIVER_RUNOUTCOME_H
#define DRIVER_RUNOUTCOME_H

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "d88/D88File.h"
#include "driver/CutTable.h"

// Why a call of the system failed, as the text that the tool's messages
// show for REASON.
struct Reason {
    // The errno value, for a reader that words the reason itself (the
    // page); 0 for a failure that the system told in its own terms.
    int error;
    char text[160];
};

// The text of an errno value; a failure that left none is told as EIO,
// the most general one.
inline Reason ReasonOf(int error)
{
    Reason reason;
    reason.error = error != 0 ? error : EIO;
    (void)std::snprintf(reason.text, sizeof reason.text, "%s", std::strerror(reason.error));
    return reason;
}

// The standard streams by the names that an outcome gives them where it
// names a file, and that the lines about them begin with; they and the
// image's stand-in name are data of the outcome, which the page shows too.
inline constexpr char STANDARD_OUTPUT_NAME[] = "standard output";
inline constexpr char STANDARD_ERROR_NAME[] = "standard error";
// The image's name in the lines of a run that was given none.
inline constexpr char UNNAMED_IMAGE_NAME[] = "image";

// Exit statuses of the tool.
constexpr int EXIT_ALL_EXTRACTED = 0;
constexpr int EXIT_USAGE_OR_OPEN = 1;
constexpr int EXIT_INCOMPLETE = 2;

enum class ExtractResult {
    WRITTEN,             // read and written in full
    CUT_SHORT,           // written at full size; only `delivered` bytes were read, the rest is zero
    NOT_FOUND,           // the run's first sector is not on the disk: no file is touched
    NOT_CREATED,         // the file could not be opened or created (`reason`): it is as it was, unless `madeEmpty`
    WRITE_FAILED,        // `reason`; the file holds what was written before the failure
    CLOSE_FAILED,        // `reason`; the data may not have reached the file
    IS_THE_IMAGE,        // refused, untouched
    IS_STANDARD_OUTPUT,  // refused, untouched
    IS_STANDARD_ERROR,   // refused, untouched
    SAME_AS_EARLIER,     // refused, untouched: the same file as the output `earlier`
    // refused, untouched: cannot be told apart from `earlier`, whose identity is unknown (`reason`): an
    // earlier output, or "standard output" or "standard error" on a pipe or a terminal
    MAY_BE_EARLIER,
};

struct ExtractOutcome {
    const char* name;  // the output's name
    int32_t track;     // the track index and sector number R of the run's first sector
    int32_t sector;
    int32_t wanted;    // the bytes of the run, and the most that can be delivered
    ExtractResult result;
    int32_t delivered;      // bytes of the run that were read
    bool pastAddressLimit;  // the run stopped at the last position that the reader addresses
    // Where the run stopped: the track index and sector number R of the
    // sector after the whole ones delivered, which the reader could not
    // deliver in full (for a run read in full, the one after its last), and
    // why, as the reader tells it: NONE for a run read in full, or one
    // that was refused before anything was read.
    int32_t stopTrack;
    int32_t stopSector;
    D88File::Miss stopMiss;
    Reason reason;          // for NOT_CREATED, WRITE_FAILED, CLOSE_FAILED and MAY_BE_EARLIER
    // NOT_CREATED after all: the name led to no file, and opening it made
    // the file that it leads to, which could not be identified (`reason`)
    // and so was left empty, not written.
    bool madeEmpty;
    const char* earlier;    // for SAME_AS_EARLIER and MAY_BE_EARLIER
};

// The note that ends a row's line, and the page's row: why its run
// stopped, where that tells the user more than the line's words. A byte
// that the run needed lies past the last file position that the reader
// holds, which the reader tells before anything that it then met; or the
// image file is cut short, before the track at which the run stopped or
// inside it. None for any other cause: "not found" says already that the
// sector is not there, and a read error has its own line.
enum class StopNote { NONE, PAST_ADDRESS_LIMIT, FILE_ENDS_BEFORE_TRACK, FILE_ENDS_INSIDE_TRACK };

inline StopNote StopNoteOf(const ExtractOutcome& extract)
{
    if (extract.pastAddressLimit) {
        return StopNote::PAST_ADDRESS_LIMIT;
    }
    switch (extract.stopMiss) {
    case D88File::Miss::FILE_ENDS_BEFORE_TRACK:
        return StopNote::FILE_ENDS_BEFORE_TRACK;
    case D88File::Miss::FILE_ENDS_IN_TRACK:
    case D88File::Miss::FILE_ENDS_IN_SECTOR:
        return StopNote::FILE_ENDS_INSIDE_TRACK;
    default:
        return StopNote::NONE;
    }
}

// Whether a standard stream leads to the image that the run reads.
enum class ImageContact { NONE, IS_THE_IMAGE, MAY_BE_THE_IMAGE };

struct RunOutcome {
    const char* imagePath;
    bool opened;
    Reason openFailure;  // when the image could not be opened
    bool noDiskImage;    // opened, and holds no disk image that could be selected
    bool notAnImage;     // holds a disk header, but no row's first sector: most likely no such image
    int readError;       // the errno of the first failed read of the image, or 0
    // Standard output led to the image, or may have: the cutting lines were
    // not written. Otherwise, whether a line was lost, and why (the first
    // failure, which is the one told). The run keeps these as it goes, and
    // its lines on standard output follow them.
    ImageContact standardOutputContact;
    bool standardOutputFailed;
    Reason standardOutputFailure;
    // Standard error led to the image, or may have: nothing was told there,
    // nor is anything told while this holds.
    bool standardErrorSilenced;
    int32_t rowCount;  // the rows walked so far
    ExtractOutcome rows[CUT_ROW_COUNT];
    int status;
};

// Whether a row's run delivered data: a cutting line was printed for it,
// and its file written or refused.
inline bool Delivered(const ExtractOutcome& outcome) { return outcome.result != ExtractResult::NOT_FOUND; }

#endif  // DRIVER_RUNOUTCOME_H
