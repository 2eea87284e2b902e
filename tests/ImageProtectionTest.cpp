// SPDX-License-Identifier: BSD-2-Clause
// The image is only ever read: an output name that leads to the image file
// itself, by the same name, through a symbolic link or as a hard link, is
// refused, and the image keeps every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "tests/harness/ToolRun.h"
#include "tests/model/ByteMatch.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace d88test {
namespace {

enum class Route { SAME_NAME, SYMLINK, HARD_LINK };

struct ImageAsOutputCase {
    const char* label;
    Route route;
    const char* output;  // the row whose name leads to the image
};

std::string CaseName(const ::testing::TestParamInfo<ImageAsOutputCase>& info)
{
    return std::string(info.param.label) + "_" + info.param.output;
}

std::vector<ImageAsOutputCase> Cases()
{
    std::vector<ImageAsOutputCase> cases;
    for (const CutRow& row : CUT_ROWS) {
        cases.push_back({"SameName", Route::SAME_NAME, row.name});
#ifndef _WIN32
        cases.push_back({"Symlink", Route::SYMLINK, row.name});
        cases.push_back({"HardLink", Route::HARD_LINK, row.name});
#endif
    }
    return cases;
}

class ImageAsOutputTest : public ::testing::TestWithParam<ImageAsOutputCase> {
protected:
    ToolRun tool;
};

TEST_P(ImageAsOutputTest, IsRefusedAndTheImageKeepsEveryByte)
{
    const ImageAsOutputCase& c = GetParam();
    const Bytes image = StandardDisk(80).Build();
    const fs::path output = tool.Out() / c.output;

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.err = IsTheImageLine(c.output);
    ProgramResult result;
    switch (c.route) {
    case Route::SAME_NAME:
        // d88cut OVER, in the directory where OVER is the image.
        result = tool.RunOn(c.output, image);
        expected.files[c.output] = image;
        break;
    case Route::SYMLINK:
        fs::create_symlink(tool.ImagePath(), output);
        result = tool.Run(image);
        expected.files.erase(c.output);
        expected.otherEntries = {c.output};
        break;
    case Route::HARD_LINK:
        WriteFile(tool.ImagePath(), image);
        fs::create_hard_link(tool.ImagePath(), output);
        result = tool.Run(image);  // rewrites the same bytes through the first name
        expected.files[c.output] = image;
        break;
    }
    // Run() and RunOn() have checked that the image's bytes and time stayed.
    tool.Check(result, expected);
    if (c.route == Route::SYMLINK) {
        EXPECT_TRUE(fs::is_symlink(output));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ImageAsOutputTest, ::testing::ValuesIn(Cases()), CaseName);

#ifndef _WIN32

// A symbolic link to a file other than the image is written through, as
// with any tool that writes a named file.
TEST(ImageProtectionTest, ALinkToAnotherFileIsWrittenThrough)
{
    ToolRun tool;
    const fs::path elsewhere = tool.In() / "elsewhere";
    WriteFile(elsewhere, Bytes(100, 'x'));
    fs::create_symlink(elsewhere, tool.Out() / "END");
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    const Bytes end = expected.files["END"];
    expected.files.erase("END");
    expected.otherEntries = {"END"};
    tool.Check(result, expected);
    EXPECT_TRUE(fs::is_symlink(tool.Out() / "END"));
    EXPECT_EQ(end, ReadFile(elsewhere).value_or(Bytes()));
}

// Regression: the output name was checked and then opened with
// truncation, so a link to the image that appeared in between had the image
// emptied (about one run in three against a racing process). The name is
// now opened without truncation, what was opened is identified, and only a
// file that is not the image is emptied.
TEST(ImageProtectionTest, ALinkThatComesAndGoesDuringTheRunNeverEmptiesTheImage)
{
    ToolRun tool;
    const Bytes image = StandardDisk(80).Build();
    WriteFile(tool.ImagePath(), image);
    const std::string over = (tool.Out() / "OVER").string();
    const std::string staged = (tool.Out() / "OVER.link").string();
    const std::string target = tool.ImagePath();

    const pid_t racer = fork();
    ASSERT_GE(racer, 0);
    if (racer == 0) {
        // OVER flips between absent and a symbolic link to the image, until
        // the test ends it (or, should the test die, for a minute at most).
        alarm(60);
        for (;;) {
            // Any of these may fail while the tool holds the name; the
            // loop goes on regardless.
            const bool linked = symlink(target.c_str(), staged.c_str()) == 0;
            const bool renamed = linked && rename(staged.c_str(), over.c_str()) == 0;
            const bool removed = unlink(over.c_str()) == 0;
            (void)renamed;
            (void)removed;
        }
    }
    // Under a wrapper such as valgrind each run takes a hundred times as
    // long, and a few runs show what the wrapper is there to see.
    const int RUNS = std::getenv("D88CUT_E2E_WRAPPER") != nullptr ? 20 : 300;
    int refused = 0;
    for (int run = 0; run < RUNS && !testing::Test::HasFailure(); ++run) {
        const ProgramResult result = tool.RunWithArgs({tool.ImagePath()});
        EXPECT_EQ(image, ReadFile(tool.ImagePath()).value_or(Bytes())) << "run " << run << " changed the image";
        if (result.exitStatus == 2) {
            EXPECT_EQ(IsTheImageLine("OVER"), result.err) << "run " << run;
            ++refused;
        } else {
            EXPECT_EQ(0, result.exitStatus) << "run " << run << ": " << result.err;
        }
    }
    kill(racer, SIGKILL);
    waitpid(racer, nullptr, 0);
    std::cout << "[  RACE    ] " << RUNS << " runs against a racing link: " << refused
              << " met the link and refused it, the image whole after every run\n";
}

enum class Stream { STANDARD_OUTPUT_APPENDED, STANDARD_OUTPUT_READ_WRITE, STANDARD_ERROR, BOTH };

struct StandardStreamCase {
    const char* name;
    Stream stream;
    // Every track is there, so that the stream alone can fail the run;
    // otherwise track 37 is missing, so that the run has a message to tell.
    bool completeDisk = false;
};

class StandardStreamOnTheImageTest : public ::testing::TestWithParam<StandardStreamCase> {
protected:
    ToolRun tool;
};

// Regression: `d88cut img.d88 >>img.d88` appended the cutting lines to the
// image and `1<>img.d88` wrote them over its header, and the run exited 0.
// A standard stream that leads to the image is now never written, and the
// run fails; the extracts are cut as usual.
TEST_P(StandardStreamOnTheImageTest, IsNotWrittenAndTheRunFails)
{
    const bool complete = GetParam().completeDisk;
    DiskImage disk = StandardDisk(80);
    if (!complete) {
        disk.RemoveTrack(37);
    }
    tool.streams.file = tool.ImagePath();
    Expected expected = ExpectFromStandardDisk([complete](int track, int) { return complete || track != 37; });
    expected.exitStatus = 2;
    switch (GetParam().stream) {
    case Stream::STANDARD_OUTPUT_APPENDED:
    case Stream::STANDARD_OUTPUT_READ_WRITE:
        tool.streams.out = GetParam().stream == Stream::STANDARD_OUTPUT_APPENDED ? StandardOutput::APPENDED_TO_FILE
                                                                                 : StandardOutput::READ_WRITE_ON_FILE;
        expected.out = "";
        expected.err += "d88cut: standard output: is the image file itself; not written\n";
        break;
    case Stream::STANDARD_ERROR:
        tool.streams.err = StandardError::APPENDED_TO_FILE;
        expected.err = "";
        break;
    case Stream::BOTH:
        tool.streams.out = StandardOutput::APPENDED_TO_FILE;
        tool.streams.err = StandardError::APPENDED_TO_FILE;
        expected.out = "";
        expected.err = "";
        break;
    }
    // Run() checks that the image kept its bytes and its time.
    tool.Check(tool.Run(disk.Build()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, StandardStreamOnTheImageTest,
    ::testing::Values(StandardStreamCase{"StandardOutputAppended", Stream::STANDARD_OUTPUT_APPENDED},
                      StandardStreamCase{"StandardOutputReadWrite", Stream::STANDARD_OUTPUT_READ_WRITE},
                      StandardStreamCase{"StandardError", Stream::STANDARD_ERROR},
                      StandardStreamCase{"Both", Stream::BOTH},
                      StandardStreamCase{"StandardOutputAppendedOnACompleteDisk", Stream::STANDARD_OUTPUT_APPENDED, true},
                      StandardStreamCase{"StandardOutputReadWriteOnACompleteDisk", Stream::STANDARD_OUTPUT_READ_WRITE,
                                         true}),
    [](const ::testing::TestParamInfo<StandardStreamCase>& info) { return std::string(info.param.name); });

struct OntoAnOutputCase {
    const char* name;
    StandardOutput out;
    StandardError err;
};

class StandardStreamOnAnOutputTest : public ::testing::TestWithParam<OntoAnOutputCase> {};

// Cause: with standard output led to an output (`d88cut img.d88 >OVER`),
// the extract was written through a descriptor of its own over the lines
// already there, and the later lines went on at standard output's own
// offset, into the extract. Fix: an output that is the file of standard
// output or standard error is not written, and the run fails.
TEST_P(StandardStreamOnAnOutputTest, IsNotWrittenAndTheRunFails)
{
    ToolRun tool;
    tool.streams.file = (tool.Out() / "OVER").string();
    tool.streams.out = GetParam().out;
    tool.streams.err = GetParam().err;
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    if (GetParam().err == StandardError::APPENDED_TO_FILE) {
        const std::string line = "d88cut: OVER: is standard error; not written\n";
        expected.files["OVER"] = Bytes(line.begin(), line.end());
    } else {
        expected.files["OVER"] = Bytes(expected.out.begin(), expected.out.end());
        expected.out = "";
        expected.err = "d88cut: OVER: is standard output; not written\n";
    }
    tool.Check(result, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, StandardStreamOnAnOutputTest,
    ::testing::Values(
        OntoAnOutputCase{"StandardOutputAppended", StandardOutput::APPENDED_TO_FILE, StandardError::CAPTURED},
        OntoAnOutputCase{"StandardOutputReadWrite", StandardOutput::READ_WRITE_ON_FILE, StandardError::CAPTURED},
        OntoAnOutputCase{"StandardError", StandardOutput::CAPTURED, StandardError::APPENDED_TO_FILE}),
    [](const ::testing::TestParamInfo<OntoAnOutputCase>& info) { return std::string(info.param.name); });

enum class StreamFile { FIFO, OUTPUT_PIPE, ERROR_PIPE, FULL_DEVICE, NULL_DEVICE };

struct StreamOfAnyKindCase {
    const char* name;
    StreamFile stream;
    const char* output;  // the row whose name leads to the stream's file
    const char* target;  // where its symbolic link leads, or null for the FIFO made under its name
};

class AnOutputThatIsAStreamOfAnyKindTest : public ::testing::TestWithParam<StreamOfAnyKindCase> {};

// Cause: only regular files and block devices were compared with the
// standard streams, so a FIFO, a pipe or a terminal that was standard
// output or standard error took an extract between the lines. Fix: an
// output is compared with both streams whatever kind of file it is; the
// null device alone, which keeps nothing, may be written.
TEST_P(AnOutputThatIsAStreamOfAnyKindTest, IsNotWrittenUnlessItIsTheNullDevice)
{
    const StreamOfAnyKindCase& c = GetParam();
    if (c.stream == StreamFile::FULL_DEVICE && !fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    ToolRun tool;
    WriteFile(tool.ImagePath(), StandardDisk(80).Build());
    const fs::path output = tool.Out() / c.output;
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.files.erase(c.output);
    expected.otherEntries = {c.output};
    expected.exitStatus = 2;
    if (c.target != nullptr) {
        fs::create_symlink(c.target, output);
    } else {
        ASSERT_EQ(0, mkfifo(output.c_str(), 0600));
    }
    std::string fromTheFifo;
    std::thread reader;
    ProgramResult result;
    switch (c.stream) {
    case StreamFile::FIFO:
        // As `cat OP >log & d88cut img.d88 >OP`.
        reader = std::thread([&fromTheFifo, output] {
            const Bytes got = ReadFile(output).value_or(Bytes());
            fromTheFifo.assign(got.begin(), got.end());
        });
        tool.streams.out = StandardOutput::APPENDED_TO_FILE;
        tool.streams.file = output.string();
        result = tool.RunWithArgs({tool.ImagePath()});
        reader.join();
        EXPECT_EQ(expected.out, fromTheFifo) << "the FIFO's reader got more than the cutting lines";
        expected.out = "";
        expected.err = "d88cut: OP: is standard output; not written\n";
        break;
    case StreamFile::OUTPUT_PIPE:
        result = RunWrappedThroughPipes(D88CUT_PATH, {tool.ImagePath()}, tool.Out());
        expected.err = "d88cut: OP: is standard output; not written\n";
        break;
    case StreamFile::ERROR_PIPE:
        result = RunWrappedThroughPipes(D88CUT_PATH, {tool.ImagePath()}, tool.Out());
        expected.err = "d88cut: OVER: is standard error; not written\n";
        break;
    case StreamFile::FULL_DEVICE:
        tool.streams.out = StandardOutput::DEV_FULL;
        result = tool.RunWithArgs({tool.ImagePath()});
        expected.out = "";
        expected.err = "d88cut: OP: is standard output; not written\n"
                       "d88cut: standard output: " + std::string(std::strerror(ENOSPC)) + "\n";
        break;
    case StreamFile::NULL_DEVICE:
        tool.streams.out = StandardOutput::APPENDED_TO_FILE;
        tool.streams.file = "/dev/null";
        result = tool.RunWithArgs({tool.ImagePath()});
        expected.out = "";
        expected.exitStatus = 0;
        break;
    }
    tool.Check(result, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AnOutputThatIsAStreamOfAnyKindTest,
    ::testing::Values(StreamOfAnyKindCase{"FifoAsStandardOutput", StreamFile::FIFO, "OP", nullptr},
                      StreamOfAnyKindCase{"PipeAsStandardOutput", StreamFile::OUTPUT_PIPE, "OP", "/dev/stdout"},
                      StreamOfAnyKindCase{"PipeAsStandardError", StreamFile::ERROR_PIPE, "OVER", "/proc/self/fd/2"},
                      StreamOfAnyKindCase{"FullDeviceAsStandardOutput", StreamFile::FULL_DEVICE, "OP", "/dev/full"},
                      StreamOfAnyKindCase{"NullDeviceAsStandardOutput", StreamFile::NULL_DEVICE, "OP", "/dev/null"}),
    [](const ::testing::TestParamInfo<StreamOfAnyKindCase>& info) { return std::string(info.param.name); });

struct OneFileCase {
    const char* name;
    Route route;
    const char* earlier;  // the row written first
    const char* later;    // the row whose name leads to the same file
    bool earlierExists;   // the earlier output's file is there before the run
};

class TwoOutputsThatAreOneFileTest : public ::testing::TestWithParam<OneFileCase> {};

// Cause: each output was checked against the image and the standard
// streams, but not against the outputs written before it, so with
// `ln -s OP OVER` OVER's extract was written over OP's and the run exited
// 0. Fix: every output opened is remembered, and a later one that is the
// same file is refused.
TEST_P(TwoOutputsThatAreOneFileTest, TheLaterIsRefusedAndTheEarlierStaysWhole)
{
    const OneFileCase& c = GetParam();
    ToolRun tool;
    const fs::path earlier = tool.Out() / c.earlier;
    const fs::path later = tool.Out() / c.later;
    if (c.earlierExists) {
        WriteFile(earlier, Filled(3, 'x'));
    }
    if (c.route == Route::SYMLINK) {
        fs::create_symlink(c.earlier, later);
    } else {
        fs::create_hard_link(earlier, later);
    }
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.err = SameFileLine(c.later, c.earlier);
    if (c.route == Route::SYMLINK) {
        expected.files.erase(c.later);
        expected.otherEntries = {c.later};
    } else {
        expected.files[c.later] = expected.files[c.earlier];
    }
    tool.Check(tool.Run(StandardDisk(80).Build()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, TwoOutputsThatAreOneFileTest,
    ::testing::Values(OneFileCase{"SymlinkToANewOutput", Route::SYMLINK, "OP", "OVER", false},
                      OneFileCase{"SymlinkToAnOldOutput", Route::SYMLINK, "END", "DEMO2", true},
                      OneFileCase{"HardLink", Route::HARD_LINK, "OP", "DEMO2", true}),
    [](const ::testing::TestParamInfo<OneFileCase>& info) { return std::string(info.param.name); });

// A name that is a symbolic link to a missing file has that file made and
// written, as a shell's `>` would make it.
TEST(ImageProtectionTest, ADanglingLinkHasItsTargetMadeAndWritten)
{
    ToolRun tool;
    fs::create_symlink("target", tool.Out() / "OP");
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.files["target"] = expected.files["OP"];
    expected.files.erase("OP");
    expected.otherEntries = {"OP"};
    tool.Check(tool.Run(StandardDisk(80).Build()), expected);
    EXPECT_TRUE(fs::is_symlink(tool.Out() / "OP"));
}

enum class Outputs { NEW, EXISTING, HARD_LINKS_TO_THE_IMAGE, SYMLINKS_TO_THE_IMAGE, HARD_LINKS_TO_OP };

struct DescriptorLimitCase {
    const char* name;
    Outputs outputs;
};

class DescriptorLimitTest : public ::testing::TestWithParam<DescriptorLimitCase> {};

// Five descriptors: the three standard streams, the image and one output.
// Each output must be closed before the next is opened, whether it was
// written or refused: one left open would leave the next without a
// descriptor, told as "Too many open files".
TEST_P(DescriptorLimitTest, EachOutputIsClosedBeforeTheNextIsOpened)
{
    if (RunsWrapped()) {
        GTEST_SKIP() << "the limit would bind the wrapper or emulator too";
    }
    ToolRun tool;
    tool.limits.descriptors = 5;
    const Bytes image = StandardDisk(80).Build();
    WriteFile(tool.ImagePath(), image);
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    for (const CutRow& row : CUT_ROWS) {
        const fs::path output = tool.Out() / row.name;
        switch (GetParam().outputs) {
        case Outputs::NEW:
            break;
        case Outputs::EXISTING:
            // Emptied before it is written.
            WriteFile(output, Filled(20000, 'x'));
            break;
        case Outputs::HARD_LINKS_TO_THE_IMAGE:
            fs::create_hard_link(tool.ImagePath(), output);
            expected.files[row.name] = image;
            expected.err += IsTheImageLine(row.name);
            break;
        case Outputs::SYMLINKS_TO_THE_IMAGE:
            fs::create_symlink(tool.ImagePath(), output);
            expected.files.erase(row.name);
            expected.otherEntries.insert(row.name);
            expected.err += IsTheImageLine(row.name);
            break;
        case Outputs::HARD_LINKS_TO_OP:
            if (std::string(row.name) != "OP") {
                fs::create_hard_link(tool.Out() / "OP", output);
                expected.files[row.name] = expected.files["OP"];
                expected.err += SameFileLine(row.name, "OP");
            } else {
                WriteFile(output, Filled(3, 'x'));
            }
            break;
        }
    }
    expected.exitStatus = expected.err.empty() ? 0 : 2;
    // Run() rewrites the image in place, through the links' file.
    tool.Check(tool.Run(image), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, DescriptorLimitTest,
    ::testing::Values(DescriptorLimitCase{"New", Outputs::NEW}, DescriptorLimitCase{"Existing", Outputs::EXISTING},
                      DescriptorLimitCase{"HardLinksToTheImage", Outputs::HARD_LINKS_TO_THE_IMAGE},
                      DescriptorLimitCase{"SymlinksToTheImage", Outputs::SYMLINKS_TO_THE_IMAGE},
                      DescriptorLimitCase{"HardLinksToAnEarlierOutput", Outputs::HARD_LINKS_TO_OP}),
    [](const ::testing::TestParamInfo<DescriptorLimitCase>& info) { return std::string(info.param.name); });

#ifdef __linux__

// A loop device that root sets up over a file, read and write, detached
// when the test ends; `Skip` tells why there is none.
class LoopDevice {
public:
    LoopDevice(const fs::path& file, const fs::path& dir, bool partitions = false)
    {
        if (geteuid() != 0) {
            m_skip = "setting up a loop device needs root";
            return;
        }
        std::vector<std::string> arguments = {"--find", "--show"};
        if (partitions) {
            arguments.push_back("--partscan");
        }
        arguments.push_back(file.string());
        const ProgramResult attached = RunProgramDirectly("losetup", arguments, dir);
        if (attached.exitStatus != 0 || attached.out.empty()) {
            m_skip = "no loop device could be set up here (losetup ended with status " +
                     std::to_string(attached.exitStatus) + "): " + attached.err;
            return;
        }
        m_path = attached.out.substr(0, attached.out.find('\n'));
    }
    ~LoopDevice()
    {
        if (!m_path.empty()) {
            EXPECT_EQ(0, RunProgramDirectly("losetup", {"--detach", m_path}, "/").exitStatus);
        }
    }
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    const std::string& Skip() const { return m_skip; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_skip;
    std::string m_path;
};

enum class LoopRoute { OUTPUT_LINKED_TO_THE_DEVICE, IMAGE_GIVEN_AS_THE_DEVICE, STANDARD_OUTPUT_ON_THE_DEVICE };

struct LoopCase {
    const char* name;
    LoopRoute route;
};

class LoopDeviceOverTheImageTest : public ::testing::TestWithParam<LoopCase> {};

// Cause: a block device was identified by its own node alone, so a loop
// device over the image was another file: `ln -s /dev/loop0 OP` wrote OP
// over the image's header, `d88cut /dev/loop0` truncated a hard link of
// the image, and `>/dev/loop0` took the cutting lines. Fix: a loop device
// is identified as the file behind it too, both ways round.
TEST_P(LoopDeviceOverTheImageTest, IsTheImageBothWaysRound)
{
    ToolRun tool;
    const Bytes image = StandardDisk(80).Build();
    WriteFile(tool.ImagePath(), image);
    const LoopDevice loop(tool.ImagePath(), tool.In());
    if (!loop.Skip().empty()) {
        GTEST_SKIP() << loop.Skip();
    }
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    std::string argument = tool.ImagePath();
    switch (GetParam().route) {
    case LoopRoute::OUTPUT_LINKED_TO_THE_DEVICE:
        fs::create_symlink(loop.Path(), tool.Out() / "OP");
        expected.files.erase("OP");
        expected.otherEntries = {"OP"};
        expected.err = IsTheImageLine("OP");
        break;
    case LoopRoute::IMAGE_GIVEN_AS_THE_DEVICE:
        fs::create_hard_link(tool.ImagePath(), tool.Out() / "OVER");
        argument = loop.Path();
        expected.files["OVER"] = image;
        expected.err = IsTheImageLine("OVER");
        break;
    case LoopRoute::STANDARD_OUTPUT_ON_THE_DEVICE:
        // As `1<>/dev/loop0`, which writes from the device's first byte.
        tool.streams.out = StandardOutput::READ_WRITE_ON_FILE;
        tool.streams.file = loop.Path();
        expected.out = "";
        expected.err = "d88cut: standard output: is the image file itself; not written\n";
        break;
    }
    const ProgramResult result = tool.RunWithArgs({argument});
    EXPECT_TRUE(BytesEqual(image, ReadFile(tool.ImagePath()).value_or(Bytes()))) << "the image changed";
    tool.Check(result, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, LoopDeviceOverTheImageTest,
    ::testing::Values(LoopCase{"OutputLinkedToTheDevice", LoopRoute::OUTPUT_LINKED_TO_THE_DEVICE},
                      LoopCase{"ImageGivenAsTheDevice", LoopRoute::IMAGE_GIVEN_AS_THE_DEVICE},
                      LoopCase{"StandardOutputOnTheDevice", LoopRoute::STANDARD_OUTPUT_ON_THE_DEVICE}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// A partition of a loop device over the image is the image too: its bytes
// are the file's. The image's header holds a partition table in the part
// of its track table that the standard disk leaves unused.
TEST(ImageProtectionTest, APartitionOfALoopDeviceOverTheImageIsTheImage)
{
    ToolRun tool;
    Bytes image = StandardDisk(80).Build();
    // One partition of sectors 8 to 107, in the table's first entry.
    const uint8_t entry[16] = {0, 0, 0, 0, 0x83, 0, 0, 0, 8, 0, 0, 0, 100, 0, 0, 0};
    std::copy(entry, entry + 16, image.begin() + 446);
    image[510] = 0x55;
    image[511] = 0xAA;
    WriteFile(tool.ImagePath(), image);
    const LoopDevice loop(tool.ImagePath(), tool.In(), true);
    if (!loop.Skip().empty()) {
        GTEST_SKIP() << loop.Skip();
    }
    const std::string partition = loop.Path() + "p1";
    if (!fs::is_block_file(partition)) {
        GTEST_SKIP() << "the system made no partition " << partition << " of the loop device";
    }
    fs::create_symlink(partition, tool.Out() / "OP");
    const ProgramResult result = tool.RunWithArgs({tool.ImagePath()});
    EXPECT_TRUE(BytesEqual(image, ReadFile(tool.ImagePath()).value_or(Bytes()))) << "the image changed";
    EXPECT_EQ(2, result.exitStatus);
    EXPECT_NE(std::string::npos, result.err.find(IsTheImageLine("OP"))) << result.err;
}

#endif

// With standard error on the image, a run with nothing to tell still fails:
// the status is all that can tell the fault.
TEST(ImageProtectionTest, StandardErrorOnTheImageFailsEvenACleanRun)
{
    ToolRun tool;
    tool.streams.file = tool.ImagePath();
    tool.streams.err = StandardError::APPENDED_TO_FILE;
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    tool.Check(tool.Run(StandardDisk(80).Build()), expected);
}

#endif

}  // namespace
}  // namespace d88test
