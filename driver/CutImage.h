// SPDX-License-Identifier: BSD-2-Clause
// The tool's whole run on one image, from opening it to the exit status:
// what the program's entry point does after checking its command line, and
// what the page, the fuzz target and the benchmark run to do exactly the
// same.
//
// What a caller may rely on. Two runs in one process are independent: each
// starts from nothing of the one before (its outcome, what it knew of the
// standard streams and the image, whether standard error was silenced,
// whether a line was lost), and may be given a reader that was used before.
// Runs are made one after the other, never at once: they share the cut
// buffer and the buffer in which messages are formatted. A run leaves the
// caller's locale, its signal dispositions and the settings of its
// standard streams (their buffering and their mode) as they were: a
// program that wants standard output unbuffered and the write signals
// taken as errors, as the tool's own entry point does, asks for that itself
// (PrepareStandardOutput and TakeWriteSignalsAsErrors in Outputs.h). A run
// writes through the standard streams as they are: it pushes out what
// standard output still held, clears standard output's error mark as it
// begins, and leaves the mark set when one of its own writes failed.
#ifndef DRIVER_CUTIMAGE_H
#define DRIVER_CUTIMAGE_H

#include <cstdint>

#include "d88/D88File.h"
#include "driver/Outputs.h"
#include "driver/RunOutcome.h"

// Opens the image at `imagePath` with `reader`, selects its first disk,
// walks the extraction table into the current directory and checks
// standard output, printing the console's lines as it goes; `outcome`
// holds what the run did, and its status is returned: EXIT_ALL_EXTRACTED,
// EXIT_USAGE_OR_OPEN when the image cannot be opened, or EXIT_INCOMPLETE.
// The reader is left open on the image.
int CutImage(D88File& reader, const char* imagePath, RunOutcome& outcome);

// One run of the tool on one image, all that it holds: the reader that it
// reads through, what it did so far (with whether standard error is
// silenced and how standard output fares, which its lines follow), and
// what it knows of the files that it touches, each asked once.
struct CutRun {
    D88File& reader;
    RunOutcome& outcome;
    // The image, the standard streams' files, and every output opened so
    // far: no extract is written over any of them.
    ProtectedFiles files;
    // Why the image's identity is unknown, or 0: while it is, no file on a
    // disk can be told apart from the image, and none is written.
    int imageIdentityError;
};

// A run that reads through `reader` and notes what it does in `outcome`,
// which starts afresh. It asks, once, where standard error and standard
// output lead, before the image is opened: what was learnt holds for the
// whole run.
CutRun BeginCutRun(D88File& reader, const char* imagePath, RunOutcome& outcome);

// Takes note of the image that the run's reader has just opened, asking
// the system once which file it is. Standard output or standard error that
// leads to the same file, or to a file that cannot be told apart from it,
// is kept from writing into it.
void NoteTheImage(CutRun& run);

// Notes the reader's read error in the outcome and tells it, once, as
// soon as the reader has met one: in front of the line of the first row
// that it cut short, or of every row when it came while the image was
// opened.
void TellReadErrorOnce(CutRun& run);

// Room for 80 tracks of sixteen 256-byte sectors, more than any row needs.
// Every run is read into one buffer of this size from its first byte.
constexpr int32_t CUT_BUFFER_SIZE = 0x50000;
extern uint8_t g_cutBuffer[CUT_BUFFER_SIZE];

// The first sector of a run: its track index and its sector ID.
struct RunStart {
    int32_t track;
    int32_t c;
    int32_t h;
    int32_t r;
    int32_t n;
};

// Cutting one extract: reads skip + length bytes of the run that starts at
// `start` and writes the last `length` of them to the file `name`. A run
// that delivers nothing creates no file. A run that ends early still gives
// a file of `length` bytes, zero past what was read. A name that leads to
// the image, to a file that a standard stream writes to or to an output
// written earlier in the run is never emptied or written. Every row that is
// not extracted in full gets one line on standard error. Returns what
// became of the row, which is also noted in the run's outcome; WRITTEN only
// when the whole extract was read, written and closed.
ExtractOutcome CutFile(CutRun& run, const char* name, const RunStart& start, int32_t skip, int32_t length);

#endif  // DRIVER_CUTIMAGE_H
