// Running the built d88cut on an image in a scratch directory, and what a
// run is expected to print, return and write.
#ifndef TESTS_SUPPORT_ENDTOEND_H
#define TESTS_SUPPORT_ENDTOEND_H

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ExpectedRuns.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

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

// The outcome of a run on a standard labelled disk (256-byte sectors R 1 to
// 16, in order) of which only the sectors that `present` accepts can be
// read. `imagePath` is needed for the message when `noDiskImage` is set.
Expected ExpectFromStandardDisk(const SectorPresent& present, bool noDiskImage = false,
                                const std::string& imagePath = "");

// A run that could not open its image: the Shift-JIS message, status 1 and
// no file.
Expected ExpectOpenFailure();

// The lines of standard output and standard error for one row.
std::string CuttingLine(const std::string& name);
std::string NotFoundLine(const CutRow& row);
std::string ShortReadLine(const CutRow& row, size_t delivered);
std::string NoDiskImageLine(const std::string& imagePath);
std::string CannotCreateLine(const std::string& name, const std::string& reason);
std::string WriteFailedLine(const std::string& name, const std::string& reason);
std::string CloseFailedLine(const std::string& name, const std::string& reason);
std::string IsTheImageLine(const std::string& name);
std::string ReadErrorLine(const std::string& imagePath, const std::string& reason);
std::string StandardOutputLine(const std::string& reason);
// The short-read line of a run that the reader's 2 GiB limit stopped.
std::string PastTheLimitLine(const CutRow& row, size_t delivered);

// A scratch directory with the image in in/ and the tool run in out/.
class ToolRun {
public:
    ToolRun() { fs::create_directory(In()), fs::create_directory(Out()); }

    fs::path In() const { return m_dir / "in"; }
    fs::path Out() const { return m_dir / "out"; }
    std::string ImagePath() const { return (In() / "image.d88").string(); }

    // Writes `image` to in/image.d88 and runs d88cut on it in out/. Fails the
    // test if the run changed the image's bytes or time, or added anything
    // to in/.
    ProgramResult Run(const Bytes& image);
    // The same with the image written to `imagePath`, which is also the
    // argument: a path relative to out/ or an absolute one.
    ProgramResult RunOn(const fs::path& imagePath, const Bytes& image);
    // Runs d88cut in out/ with the given arguments.
    ProgramResult RunWithArgs(const std::vector<std::string>& args, const std::string& argv0 = "");

    // Run the tool as an unprivileged user when the tests run as root, so
    // that file permissions hold for it.
    bool unprivileged = false;
    // Where the tool's standard output and standard error go.
    Streams streams;

    // Compares status, both streams and every file of out/ with `expected`.
    void Check(const ProgramResult& result, const Expected& expected) const;

private:
    ScratchDir m_dir;
};

}  // namespace d88test

#endif  // TESTS_SUPPORT_ENDTOEND_H
