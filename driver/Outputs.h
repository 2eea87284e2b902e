// SPDX-License-Identifier: BSD-2-Clause
// What the run writes: an extract's file, opened only when it is none of
// the files that the run must not write over, written whole and closed; and
// a block written whole to a standard stream.
#ifndef DRIVER_OUTPUTS_H
#define DRIVER_OUTPUTS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "driver/Platform.h"
#include "driver/RunOutcome.h"

// An output that the run has opened for writing, under its name.
struct EarlierOutput {
    const char* name;
    OutputIdentity known;
    FileIdentity identity;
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
    FileIdentity image;
    StreamTarget standardOutput;
    StreamTarget standardError;
    int32_t earlierCount;
    EarlierOutput earlier[CUT_ROW_COUNT];
};

// Writes the `size` bytes at `bytes` to the file `name`, creating it when
// it does not exist, and returns what became of it: WRITTEN when every byte
// was written and the file closed; otherwise the result that `extract`'s
// row is to have, with `reason`, `earlier` and `madeEmpty` of `extract` set
// as RunOutcome.h says.
//
// An existing file is opened without emptying it and compared with the
// protected files: if it is one of them (by the same name, a symbolic link
// or a hard link, whatever kind of file it is; the null device, which
// keeps nothing, may be standard output and standard error as well), or
// may be an earlier output or a standard stream whose file the system
// would not tell, it is closed untouched. It is emptied last, when nothing
// short of writing can fail any more. The name is never looked at apart
// from opening it, so no link that appears or goes in between can lead the
// emptying to a protected file. A file that could not be opened leaves the
// directory as it was, but one that a dangling link led to, made and then
// not identified, which stays empty (`madeEmpty`). Once opened, the file is
// among the protected files for every later output. The file is written
// through the system's descriptor: no C stream is made, so nothing can fail
// between creating a file and writing it, and a file that this run creates
// is never removed again by its name, which by then may lead to another's
// file.
ExtractResult WriteOutputFile(const char* name, const uint8_t* bytes, size_t size, ProtectedFiles& files,
                              ExtractOutcome& extract);

// For a program's entry point alone, before anything is printed: makes
// standard output unbuffered, so that the C library need not ask what kind
// of file it is; every line is pushed out as soon as it is printed, so a
// buffer would save nothing.
void PrepareStandardOutput();

// For a program's entry point alone: a write to a pipe whose reader is
// gone, or one past the limit of a file's size that the user set (`ulimit
// -f`), raises a signal that ends the process without a word. From now on
// such a write fails instead, with EPIPE or EFBIG, and is told like any
// other failed write: the run goes on and writes the other extracts, which
// are its real output.
void TakeWriteSignalsAsErrors();

// Writes the `size` bytes at `bytes` to `stream`, going on after a write
// that a signal interrupted or that took only part of them, as GNU tools
// do: a write that takes part of the bytes is followed by another, which
// either takes more or fails with the system's reason (a full disk, say).
// False, with that reason, when a write takes nothing and fails.
bool WriteAll(std::FILE* stream, const void* bytes, size_t size, Reason& reason);

#endif  // DRIVER_OUTPUTS_H
