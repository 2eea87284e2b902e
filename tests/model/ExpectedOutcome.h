// SPDX-License-Identifier: BSD-2-Clause
// What a run of the built d88cut is expected to print, return and write:
// the tool's documented behaviour, stated independently of its code.
#ifndef TESTS_MODEL_EXPECTEDOUTCOME_H
#define TESTS_MODEL_EXPECTEDOUTCOME_H

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/model/ExpectedRuns.h"

namespace d88test {

// The five extracts as the tool's documentation lists them.
struct CutRow {
    const char* name;
    int track;
    int sector;
    size_t size;
};
extern const std::vector<CutRow> CUT_ROWS;

// The open-failure message: "The file cannot be opened." in Shift-JIS.
extern const std::string OPEN_FAILURE;

// What one run should produce.
struct Expected {
    int exitStatus = 0;
    std::string out;
    std::string err;
    std::map<std::string, Bytes> files;  // every file the output directory should hold
    std::set<std::string> otherEntries;  // entries of it that are not compared as files
};

// Whether a sector of the standard labelled disk is delivered in full.
using SectorPresent = std::function<bool(int track, int r)>;
extern const SectorPresent EVERY_SECTOR;

// What a row's line adds at its end for a run that stops at the sector
// (track, r): why, where that is the image file's end; "" for any other
// cause.
using StopNote = std::function<std::string(int track, int r)>;
extern const StopNote NO_NOTE;

// The outcome of a run on a standard labelled disk (256-byte sectors R 1 to
// 16, in order) of which only the sectors that `present` accepts can be
// read; `note` says what each row's line adds for the sector at which its
// run stops. `imagePath` is needed for the message when `noDiskImage` is
// set.
Expected ExpectFromStandardDisk(const SectorPresent& present, bool noDiskImage = false,
                                const std::string& imagePath = "", const StopNote& note = NO_NOTE);

// The outcome of a run on the file of StandardDisk(tracks) cut to its first
// `length` bytes: a sector counts when all its data lies in the file, and a
// run that stops at a track of the disk stops where the file ends, before
// the track's first record header is whole or inside the track. Shorter
// than a disk header, the file holds no disk image.
Expected ExpectFromCutStandardDisk(int tracks, size_t length, const std::string& imagePath);

// A run that could not open its image: the Shift-JIS message, the line
// that names the image and the system's reason, status 1 and no file.
Expected ExpectOpenFailure(const std::string& imagePath, const std::string& reason);
std::string CannotOpenLine(const std::string& imagePath, const std::string& reason);

// The lines of standard output and standard error for one row.
std::string CuttingLine(const std::string& name);
// `note` is what the line adds at its end, such as FileEndsBeforeTrack(T).
std::string NotFoundLine(const CutRow& row, const std::string& note = "");
std::string ShortReadLine(const CutRow& row, size_t delivered, const std::string& note = "");
// The notes of a run that stopped at track index `track` because the image
// file ends before that track's first record header is whole, or inside
// the track.
std::string FileEndsBeforeTrack(int track);
std::string FileEndsInsideTrack(int track);
std::string NoDiskImageLine(const std::string& imagePath);
std::string CannotCreateLine(const std::string& name, const std::string& reason);
std::string WriteFailedLine(const std::string& name, const std::string& reason);
std::string CloseFailedLine(const std::string& name, const std::string& reason);
std::string IsTheImageLine(const std::string& name);
std::string SameFileLine(const std::string& name, const std::string& earlier);
// An earlier output whose identity the system would not tell, for `reason`.
std::string MayBeEarlierLine(const std::string& name, const std::string& earlier, const std::string& reason);
std::string NotAnImageLine(const std::string& imagePath);
std::string ReadErrorLine(const std::string& imagePath, const std::string& reason);
std::string StandardOutputLine(const std::string& reason);
// The short-read line of a run that the reader's 2 GiB limit stopped.
std::string PastTheLimitLine(const CutRow& row, size_t delivered);

}  // namespace d88test

#endif  // TESTS_MODEL_EXPECTEDOUTCOME_H
