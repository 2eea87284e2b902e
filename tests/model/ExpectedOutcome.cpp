// SPDX-License-Identifier: BSD-2-Clause
#include "tests/model/ExpectedOutcome.h"

#include <algorithm>

namespace d88test {

// Models what a run of the tool prints, writes and returns. ExpectFromStandardDisk walks these
// rows in order, asks a predicate which sectors can be read, and builds both streams, the files
// and the status from the line functions below. ExpectFromCutStandardDisk only derives that
// predicate and the notes from a file length and passes them on, while ExpectOpenFailure stands
// apart because no row is reached. The order of the rows is therefore the order of the expected
// lines.
const std::vector<CutRow> CUT_ROWS = {
    {"OP", 12, 1, 4096},
    {"OVER", 34, 5, 12800},
    {"END", 49, 10, 4096},
    {"DEMO1", 26, 10, 10752},
    {"DEMO2", 29, 3, 6656},
};

const std::string OPEN_FAILURE =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76"
    "\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x2E\x0A";

// Accepts any track number, so with it the modelled disk has no end and every row is complete.
const SectorPresent EVERY_SECTOR = [](int, int) { return true; };
const StopNote NO_NOTE = [](int, int) { return std::string(); };

std::string CuttingLine(const std::string& name) { return "cutting ... " + name + "\n"; }

// The note goes in front of the newline and brings its own leading space, so an empty one leaves
// the line unchanged.
std::string NotFoundLine(const CutRow& row, const std::string& note)
{
    return "d88cut: " + std::string(row.name) + ": track " + std::to_string(row.track) + " sector " +
           std::to_string(row.sector) + " not found on the disk" + note + "\n";
}

std::string ShortReadLine(const CutRow& row, size_t delivered, const std::string& note)
{
    return "d88cut: " + std::string(row.name) + ": only " + std::to_string(delivered) + " of " +
           std::to_string(row.size) + " bytes read, rest zero-filled" + note + "\n";
}

std::string FileEndsBeforeTrack(int track) { return " (the file ends before track " + std::to_string(track) + ")"; }

std::string FileEndsInsideTrack(int track) { return " (the file ends inside track " + std::to_string(track) + ")"; }

std::string NoDiskImageLine(const std::string& imagePath)
{
    return "d88cut: " + imagePath + ": no disk image in the file\n";
}

std::string CannotCreateLine(const std::string& name, const std::string& reason)
{
    return "d88cut: " + name + ": cannot create the file: " + reason + "\n";
}

std::string WriteFailedLine(const std::string& name, const std::string& reason)
{
    return "d88cut: " + name + ": write failed: " + reason + "\n";
}

std::string CloseFailedLine(const std::string& name, const std::string& reason)
{
    return "d88cut: " + name + ": close failed: " + reason + "\n";
}

std::string IsTheImageLine(const std::string& name)
{
    return "d88cut: " + name + ": is the image file itself; not overwritten\n";
}

std::string SameFileLine(const std::string& name, const std::string& earlier)
{
    return "d88cut: " + name + ": is the same file as " + earlier + "; not written\n";
}

std::string MayBeEarlierLine(const std::string& name, const std::string& earlier, const std::string& reason)
{
    return "d88cut: " + name + ": cannot be told apart from " + earlier + " (" + reason + "); not written\n";
}

std::string NotAnImageLine(const std::string& imagePath)
{
    return "d88cut: " + imagePath + ": does not look like a D88 image holding these extracts\n";
}

std::string ReadErrorLine(const std::string& imagePath, const std::string& reason)
{
    return "d88cut: " + imagePath + ": read error: " + reason + "\n";
}

std::string StandardOutputLine(const std::string& reason) { return "d88cut: standard output: " + reason + "\n"; }

std::string PastTheLimitLine(const CutRow& row, size_t delivered)
{
    std::string line = ShortReadLine(row, delivered);
    // ShortReadLine ends in a newline, so the text is inserted one character before the end to
    // stay on the same line.
    line.insert(line.size() - 1, " (past the 2 GiB that the reader addresses)");
    return line;
}

// Lines reach `err` in a fixed order: the missing disk image, then each row's trouble, then the
// verdict on the whole file. Check compares the text exactly, so moving a step changes the
// expectation.
Expected ExpectFromStandardDisk(const SectorPresent& present, bool noDiskImage, const std::string& imagePath,
                                const StopNote& note)
{
    Expected expected;
    if (noDiskImage) {
        expected.err += NoDiskImageLine(imagePath);
    }
    for (const CutRow& row : CUT_ROWS) {
        size_t delivered = 0;
        int track = row.track;
        int r = row.sector;
        // The run stops at the first sector refused, and (track, r) then names it for the note.
        // DEMO2 needs 26 sectors from track 29 sector 3: 14 on track 29 and 12 on track 30. If
        // track 30 sector 5 is refused, 18 sectors or 4608 bytes are delivered and the note is
        // asked about (30, 5).
        while (delivered < row.size && !noDiskImage && present(track, r)) {
            delivered += 256;
            StepToNextSector(track, r);
        }
        delivered = std::min(delivered, row.size);
        // Without a disk there is no track for the file to end before.
        const std::string stopNote = noDiskImage ? "" : note(track, r);
        // Without its first sector a row yields no file and no "cutting" line, only the error.
        if (delivered == 0) {
            expected.err += NotFoundLine(row, stopNote);
            continue;
        }
        expected.out += CuttingLine(row.name);
        // A short run still gives a file of full size: the delivered bytes, then zeros.
        Bytes file = LabelledRun(row.track, row.sector, delivered);
        file.resize(row.size, 0);
        expected.files[row.name] = file;
        if (delivered < row.size) {
            expected.err += ShortReadLine(row, delivered, stopNote);
        }
    }
    // A file in which no row found its first sector, and which did hold a
    // disk header, is most likely no such image at all.
    if (!noDiskImage && expected.files.empty()) {
        expected.err += NotAnImageLine(imagePath);
    }
    // One short row is enough for status 2, even though its file is written, because it leaves a
    // line in `err`.
    const bool complete = expected.files.size() == CUT_ROWS.size() && expected.err.empty();
    expected.exitStatus = complete ? 0 : 2;
    return expected;
}

Expected ExpectFromCutStandardDisk(int tracks, size_t length, const std::string& imagePath)
{
    const DiskImage disk = StandardDisk(tracks);
    const auto inTheDisk = [tracks](int track, int r) { return track >= 0 && track < tracks && r >= 1 && r <= 16; };
    // R counts from 1 and the record index from 0, hence `r - 1`. The range test comes first, so
    // DataOffset is asked only about sectors the disk has.
    const SectorPresent survives = [&](int track, int r) {
        return inTheDisk(track, r) && disk.DataOffset(track, static_cast<size_t>(r - 1)) + 256 <= length;
    };
    // A sector that does not survive lies, whole or in part, past the
    // file's end; a track that the disk lacks is no end of the file.
    const StopNote note = [&](int track, int r) {
        if (!inTheDisk(track, r)) {
            return std::string();
        }
        // The record header is the 16 bytes before the data. If a track's first data starts at
        // offset 704, a length of 703 ends before the track and 704 ends inside it.
        const size_t firstHeader = disk.DataOffset(track, 0) - 16;
        return length < firstHeader + 16 ? FileEndsBeforeTrack(track) : FileEndsInsideTrack(track);
    };
    // Below 688 bytes the disk header is incomplete, so no row is tried and the notes stay empty.
    return ExpectFromStandardDisk(survives, length < 688, imagePath, note);
}

Expected ExpectOpenFailure(const std::string& imagePath, const std::string& reason)
{
    Expected expected;
    expected.exitStatus = 1;
    // The Shift-JIS message comes first and already ends in a newline, so the line with the reason
    // starts afresh.
    expected.err = OPEN_FAILURE + CannotOpenLine(imagePath, reason);
    return expected;
}

std::string CannotOpenLine(const std::string& imagePath, const std::string& reason)
{
    return "d88cut: " + imagePath + ": cannot open: " + reason + "\n";
}

}  // namespace d88test
