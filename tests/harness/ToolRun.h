// SPDX-License-Identifier: BSD-2-Clause
// Running the built d88cut on an image in a scratch directory, and checking
// what it did against what the model expects.
#ifndef TESTS_HARNESS_TOOLRUN_H
#define TESTS_HARNESS_TOOLRUN_H

#include <string>
#include <vector>

#include "tests/harness/RunProgram.h"
#include "tests/harness/TestFiles.h"
#include "tests/model/ExpectedOutcome.h"

namespace d88test {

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
    // The limits that the tool runs under.
    Limits limits;
    // The tool's own environment; when unset, it has the test's.
    Environment environment;

    // Compares status, both streams and every file of out/ with `expected`.
    void Check(const ProgramResult& result, const Expected& expected) const;

private:
    ScratchDir m_dir;
};

}  // namespace d88test

#endif  // TESTS_HARNESS_TOOLRUN_H
