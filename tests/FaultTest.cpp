// SPDX-License-Identifier: BSD-2-Clause
// The built d88cut against a hostile file system: outputs that cannot be
// created or written, standard output that cannot be written, images that are
// no readable file or cannot be sought in, and very large images. Each fault
// has its message, its exit status and no other effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#endif

#include "images/MadeImages.h"
#include "tests/harness/PipeFeeder.h"
#include "tests/harness/ToolRun.h"
#include "tests/model/ByteMatch.h"
#include "tests/model/CaseNames.h"

namespace d88test {
namespace {

class FaultTest : public ::testing::Test {
protected:
    ToolRun tool;
};

// Paths that lead to no image that can be read, each made in in/ and given
// as the argument: the Shift-JIS message, then a line that names the path
// and the system's reason, status 1, and nothing written.
struct OpenFailureCase {
    const char* what;
    std::function<fs::path(const fs::path& in)> make;
    int error;          // the errno whose text the line gives
    bool unprivileged;  // the tool runs as a user whom permissions bind
};

#ifdef _WIN32
// Windows refuses to open a folder as a file.
constexpr int DIRECTORY_ERROR = EACCES;
constexpr int THROUGH_A_FILE_ERROR = ENOENT;
#else
constexpr int DIRECTORY_ERROR = EISDIR;
constexpr int THROUGH_A_FILE_ERROR = ENOTDIR;
#endif

std::vector<OpenFailureCase> OpenFailureCases()
{
    std::vector<OpenFailureCase> cases = {
        {"a missing file", [](const fs::path& in) { return in / "missing.d88"; }, ENOENT, false},
        {"a directory",
         [](const fs::path& in) {
             fs::create_directory(in / "disk.d88");
             return in / "disk.d88";
         },
         DIRECTORY_ERROR, false},
        {"a path through a file",
         [](const fs::path& in) {
             WriteFile(in / "plain", StandardDisk(1).Build());
             return in / "plain" / "image.d88";
         },
         THROUGH_A_FILE_ERROR, false},
    };
#ifndef _WIN32
    cases.push_back({"an unreadable file",
                     [](const fs::path& in) {
                         WriteFile(in / "image.d88", StandardDisk(80).Build());
                         fs::permissions(in / "image.d88", fs::perms::none);
                         return in / "image.d88";
                     },
                     EACCES, true});
    // A name longer than any that a directory holds.
    cases.push_back({"a name too long", [](const fs::path& in) { return in / (std::string(300, 'n') + ".d88"); },
                     ENAMETOOLONG, false});
    // A path of more than 8 KiB, longer than any that the system opens,
    // makes a line longer than the tool's buffer for one: it comes whole.
    cases.push_back({"a path longer than 8 KiB",
                     [](const fs::path& in) {
                         fs::path path = in;
                         for (int i = 0; i < 2100; ++i) {
                             path /= "dir";
                         }
                         return path / "image.d88";
                     },
                     ENAMETOOLONG, false});
#endif
    return cases;
}

class OpenFailureTest : public FaultTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailureTest, GivesTheShiftJisMessageThenTheReasonAndWritesNothing)
{
    ASSERT_EQ(30u, OPEN_FAILURE.size()) << "the message is 30 bytes of Shift-JIS";
    const fs::path image = GetParam().make(tool.In());
    tool.unprivileged = GetParam().unprivileged;
    tool.Check(tool.RunWithArgs({image.string()}), ExpectOpenFailure(image.string(), std::strerror(GetParam().error)));
}

INSTANTIATE_TEST_SUITE_P(Paths, OpenFailureTest, ::testing::ValuesIn(OpenFailureCases()), NameFromWhat());

#ifndef _WIN32

TEST_F(FaultTest, AReadOnlyOutputDirectoryGetsOneLinePerRow)
{
    fs::permissions(tool.Out(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    tool.unprivileged = true;
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    for (const CutRow& row : CUT_ROWS) {
        expected.err += CannotCreateLine(row.name, std::strerror(EACCES));
    }
    expected.files.clear();
    tool.Check(result, expected);
}

TEST_F(FaultTest, AWriteThatFailsIsReported)
{
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    fs::create_symlink("/dev/full", tool.Out() / "OVER");
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.files.erase("OVER");
    expected.otherEntries = {"OVER"};
    // Whether the failure shows at the write or only when the stream's
    // buffer is flushed at the close is the C library's affair.
    const std::string reason = std::strerror(ENOSPC);
    const std::string atWrite = WriteFailedLine("OVER", reason);
    const std::string atClose = CloseFailedLine("OVER", reason);
    EXPECT_TRUE(result.err == atWrite || result.err == atClose) << result.err;
    expected.err = result.err;
    tool.Check(result, expected);
    EXPECT_TRUE(fs::is_symlink(tool.Out() / "OVER"));
}

TEST_F(FaultTest, AnImageOfSeveralGigabytesIsCutLikeAnyOther)
{
    // A standard disk followed by a hole that takes the file past 2^32
    // bytes. The hole reads as zero bytes: a header of disk size 0, which
    // the index meets again and again until it is full.
    const fs::path image = tool.In() / "image.d88";
    WriteFile(image, StandardDisk(80).Build());
    std::error_code error;
    fs::resize_file(image, (uint64_t{1} << 32) + 4096, error);
    if (error) {
        GTEST_SKIP() << "cannot make a sparse file here: " << error.message();
    }
    const ProgramResult result = tool.RunWithArgs({image.string()});
    tool.Check(result, ExpectFromStandardDisk(EVERY_SECTOR));
    EXPECT_EQ((uint64_t{1} << 32) + 4096, fs::file_size(image));
}

struct StandardOutputCase {
    const char* name;
    StandardOutput where;
    int error;
};

class StandardOutputFaultTest : public ::testing::TestWithParam<StandardOutputCase> {
protected:
    ToolRun tool;
};

// The cutting lines cannot be written: the run says so and fails, and the
// extracts are written all the same.
TEST_P(StandardOutputFaultTest, IsReportedAndTheExtractsAreWritten)
{
    if (GetParam().where == StandardOutput::DEV_FULL && !fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    tool.streams.out = GetParam().where;
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.out = "";
    expected.err = StandardOutputLine(std::strerror(GetParam().error));
    tool.Check(result, expected);
}

struct AnswerCase {
    const char* name;
    const char* option;
};

class AnswerOnAFullDeviceTest : public ::testing::TestWithParam<AnswerCase> {
protected:
    ToolRun tool;
};

// An answer to an option that cannot be written fails the run as a lost
// cutting line does, with the reason.
TEST_P(AnswerOnAFullDeviceTest, FailsWithTheReason)
{
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    tool.streams.out = StandardOutput::DEV_FULL;
    Expected expected;
    expected.exitStatus = 2;
    expected.err = StandardOutputLine(std::strerror(ENOSPC));
    tool.Check(tool.RunWithArgs({GetParam().option}), expected);
}

INSTANTIATE_TEST_SUITE_P(Options, AnswerOnAFullDeviceTest,
                         ::testing::Values(AnswerCase{"Help", "--help"}, AnswerCase{"Version", "--version"}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Faults, StandardOutputFaultTest,
    ::testing::Values(StandardOutputCase{"DevFull", StandardOutput::DEV_FULL, ENOSPC},
                      // The image takes descriptor 1, open for reading only.
                      StandardOutputCase{"Closed", StandardOutput::CLOSED, EBADF},
                      // Regression: `d88cut disk.d88 | head -n1` died of SIGPIPE at
                      // the next cutting line and lost the extracts after it. The
                      // signal is now ignored and the pipe is a write error.
                      StandardOutputCase{"BrokenPipe", StandardOutput::BROKEN_PIPE, EPIPE}),
    [](const ::testing::TestParamInfo<StandardOutputCase>& info) { return std::string(info.param.name); });

// Regression: with both streams in one log, a row's message came before the
// cutting lines printed earlier, which sat in the buffer of standard output
// until the end. Each cutting line is now pushed out before its file is
// opened.
TEST_F(FaultTest, ACombinedLogShowsTheLinesInTheOrderOfTheRun)
{
    DiskImage disk = StandardDisk(80);
    disk.RemoveTrack(37);
    tool.streams.out = StandardOutput::INTO_STDERR;
    const ProgramResult result = tool.Run(disk.Build());

    Expected expected = ExpectFromStandardDisk([](int track, int) { return track != 37; });
    expected.err = CuttingLine("OP") + CuttingLine("OVER") + ShortReadLine(CUT_ROWS[1], 11264) +
                   CuttingLine("END") + CuttingLine("DEMO1") + CuttingLine("DEMO2");
    expected.out = "";
    tool.Check(result, expected);
}

// A pipe holds the image but cannot be sought in, and the reader seeks for
// every read: the run names the seek's failure instead of calling the file
// empty.
TEST_F(FaultTest, APipeAsTheImageIsAReadError)
{
    const PipeFeeder pipe(StandardDisk(80).Build());
    const ProgramResult result = tool.RunWithArgs({pipe.Path()});

    Expected expected;
    expected.exitStatus = 2;
    expected.err = ReadErrorLine(pipe.Path(), std::strerror(ESPIPE));
    for (const CutRow& row : CUT_ROWS) {
        expected.err += NotFoundLine(row);
    }
    tool.Check(result, expected);
}

// A D88 file read through a block device, here a loop device over it, gives
// the file's extracts. Cause: the walk over the disks seeks to where the
// next disk would start, past the device's end; there such a seek fails,
// where in a regular file it succeeds, and it was taken as a read error
// while the C library's buffer no longer held what it claimed. Fix: that
// failure is the end of the file, and a failed call leaves no stale buffer.
TEST_F(FaultTest, AnImageReadThroughABlockDeviceGivesTheFilesExtracts)
{
    // Only root may set up a loop device, and only where the system lets it.
    if (geteuid() != 0) {
        GTEST_SKIP() << "setting up a loop device needs root";
    }
    const fs::path image = tool.In() / "image.d88";
    WriteFile(image, d88images::DecoyImage());
    const ProgramResult attached = RunProgramDirectly("losetup", {"--find", "--show", "--read-only", image.string()},
                                                      tool.In());
    if (attached.exitStatus != 0 || attached.out.empty()) {
        GTEST_SKIP() << "no loop device could be set up here: " << attached.err;
    }
    const std::string device = attached.out.substr(0, attached.out.find('\n'));
    const ProgramResult result = tool.RunWithArgs({device});
    EXPECT_EQ(0, RunProgramDirectly("losetup", {"--detach", device}, tool.In()).exitStatus);
    // The device's size is the file's rounded down to whole 512-byte
    // blocks; the tracks that the table reads lie well before that.
    tool.Check(result, ExpectFromStandardDisk(EVERY_SECTOR));
}

// Cause: a write past the file-size limit raised SIGXFSZ, which ended the
// run without a word, the extract cut short and the later ones never
// tried. Fix: the signal is ignored, so the write fails with EFBIG and is
// told like any other.
TEST_F(FaultTest, AFileSizeLimitIsAWriteFailureAndTheOtherExtractsAreTried)
{
    constexpr size_t LIMIT = 8192;
    tool.limits.fileSize = LIMIT;
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    for (const CutRow& row : CUT_ROWS) {
        if (row.size > LIMIT) {
            expected.files[row.name].resize(LIMIT);
            expected.err += WriteFailedLine(row.name, std::strerror(EFBIG));
        }
    }
    tool.Check(result, expected);
}

// A run's environment where the stack is small: fixed and short, since
// its strings lie on that stack too. The tests' own environment may hold
// many kilobytes, as a package build's does.
const std::vector<std::string> SMALL_ENVIRONMENT = {"LC_ALL=C"};

// What the system lays on the stack before the program's first
// instruction, which counts against the limit but is none of the
// program's: the strings of the arguments and of the environment, the
// program's path once more, the vectors that point at them, the auxiliary
// vector with its few bytes, and, unless the stack's place is fixed, a gap
// below the stack's top whose width is chosen anew for each run, up to
// 8 KiB on x86-64 and up to a page elsewhere. Whole pages, as the limit
// binds.
unsigned long long LoaderRoom(const std::vector<std::string>& strings, bool fixedPlace)
{
    size_t bytes = 0;
    for (const std::string& string : strings) {
        bytes += string.size() + 1;
    }
    // argc, the two vectors with their ends, and an auxiliary vector of
    // fewer than 40 pairs; its random bytes and the platform's name.
    bytes += (1 + strings.size() + 2 + 2 * 40) * sizeof(void*) + 64;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (!fixedPlace) {
        bytes += std::max<size_t>(8192, page);
    }
    return (bytes + page - 1) / page * page;
}

// The stack that the program itself may take. An unoptimised build
// inlines nothing and keeps each variable in a slot of its own, and is no
// build that users run: it is held to twice that.
#ifdef __OPTIMIZE__
constexpr unsigned long long OWN_STACK = 16 * 1024;
#else
constexpr unsigned long long OWN_STACK = 32 * 1024;
#endif

// Cause: each lookup kept its 64 KiB read-ahead block on the stack, so a
// small stack limit crashed the run before it wrote anything. Fix: the
// block is the reader's, and no large buffer lives on the stack. Of its
// 16 KiB, the program with the loader and the C library takes about 6.
//
// The limit is the program's own share plus room for what the system lays
// on the stack before it starts. Cause of the test's own failures now and
// then: a limit of 16 KiB in all bound the environment's strings too, many
// kilobytes in a package build, and a random gap below the stack's top.
// Fix: a small environment of its own, and the stack's place fixed where
// the system allows it, else room for the widest gap.
TEST_F(FaultTest, ASixteenKibibyteStackIsEnough)
{
#ifdef D88CUT_PROGRAM_SANITIZED
    GTEST_SKIP() << "the sanitizers' own frames need more stack than the program";
#endif
    if (RunsWrapped()) {
        GTEST_SKIP() << "the limit would bind the wrapper or emulator too";
    }
    const bool fixedPlace = CanFixStackPlace();
    auto limit = [fixedPlace](ToolRun& run) {
        std::vector<std::string> strings = {D88CUT_PATH, run.ImagePath(), D88CUT_PATH};
        strings.insert(strings.end(), SMALL_ENVIRONMENT.begin(), SMALL_ENVIRONMENT.end());
        run.environment = SMALL_ENVIRONMENT;
        run.limits.fixedStackPlace = fixedPlace;
        run.limits.stack = OWN_STACK + LoaderRoom(strings, fixedPlace);
    };
    limit(tool);
    tool.Check(tool.Run(StandardDisk(80).Build()), ExpectFromStandardDisk(EVERY_SECTOR));

    // The messages of a row that comes out short take their way too.
    ToolRun shortRun;
    limit(shortRun);
    DiskImage disk = StandardDisk(80);
    disk.RemoveTrack(37);
    shortRun.Check(shortRun.Run(disk.Build()), ExpectFromStandardDisk([](int track, int) { return track != 37; }));
}

// An output that is a FIFO is written as it is, as `cat >fifo` or `cp`
// would write it: the run waits until a reader opens the FIFO, and the
// reader then receives the extract.
TEST_F(FaultTest, AFifoAsAnOutputWaitsForItsReaderAndHandsItTheExtract)
{
    const fs::path fifo = tool.Out() / "OP";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600)) << std::strerror(errno);
    std::atomic<bool> finished{false};
    bool waited = false;
    Bytes received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        waited = !finished;
        // Blocks until the tool opens the FIFO for writing; should the tool
        // have ended without, the test opens it itself to let this go.
        const int descriptor = open(fifo.c_str(), O_RDONLY);
        if (descriptor < 0) {
            return;
        }
        uint8_t chunk[4096];
        for (ssize_t got; (got = read(descriptor, chunk, sizeof chunk)) > 0;) {
            received.insert(received.end(), chunk, chunk + got);
        }
        close(descriptor);
    });
    const ProgramResult result = tool.Run(StandardDisk(80).Build());
    finished = true;
    const int releaser = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (releaser >= 0) {
        close(releaser);
    }
    reader.join();

    EXPECT_TRUE(waited) << "the run ended before the FIFO had a reader";
    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    EXPECT_TRUE(BytesEqual(expected.files["OP"], received));
    expected.files.erase("OP");
    expected.otherEntries = {"OP"};
    tool.Check(result, expected);
}

// The reader holds file positions as signed 32-bit values. A sector whose
// data runs past position 2^31 - 1 of a sparse image ends its run there,
// and the row's line says why.
TEST_F(FaultTest, ASectorAcrossTheTwoGigabyteLimitEndsTheRunAndSaysWhy)
{
    constexpr uint32_t LIMIT = 0x7FFFFFFF;
    // Track 37's third record, sector 3, has its data start 100 bytes before
    // position 2^31, so that 99 of its bytes lie below the limit.
    constexpr uint32_t TRACK_37_AT = LIMIT + 1 - 100 - 2 * 272 - 16;

    DiskImage disk = StandardDisk(80);
    disk.DiskSize(LIMIT).TrackOffset(37, TRACK_37_AT);
    DiskImage trackOnly;
    trackOnly.SetTrack(37, StandardTrack(37));
    const Bytes trackImage = trackOnly.Build();
    const Bytes trackBytes(trackImage.begin() + 688, trackImage.end());

    const fs::path image = tool.In() / "image.d88";
    std::string why;
    if (!WriteSparseFile(image, disk.Build(), TRACK_37_AT, trackBytes, why)) {
        GTEST_SKIP() << "cannot make a sparse file here: " << why;
    }
    const ProgramResult result = tool.RunWithArgs({image.string()});

    // Sectors 1 and 2 of track 37 are read in full.
    Expected expected = ExpectFromStandardDisk([](int track, int r) { return track != 37 || r <= 2; });
    expected.err = PastTheLimitLine(CUT_ROWS[1], 11776);
    tool.Check(result, expected);
}

#else

// Regression: on Windows an output that could not be opened and a standard
// output that could not be written were told as "Input/output error",
// whatever the cause. The system's own reason is told now.
TEST_F(FaultTest, TheSystemsOwnReasonIsTold)
{
    fs::create_directory(tool.Out() / "OVER");
    tool.streams.out = StandardOutput::BROKEN_PIPE;
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.out = "";
    expected.files.erase("OVER");
    expected.otherEntries = {"OVER"};
    // The system's wording differs from one version of Windows (or wine)
    // to the next, so only its presence is checked: one line each, with a
    // reason that is not the general one.
    const std::string prefixes[] = {"d88cut: OVER: cannot create the file: ", "d88cut: standard output: "};
    std::istringstream lines(result.err);
    for (const std::string& prefix : prefixes) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << result.err;
        ASSERT_EQ(0u, line.rfind(prefix, 0)) << result.err;
        const std::string reason = line.substr(prefix.size());
        EXPECT_FALSE(reason.empty()) << result.err;
        EXPECT_NE(std::strerror(EIO), reason) << result.err;
    }
    std::string extra;
    EXPECT_FALSE(std::getline(lines, extra)) << result.err;
    expected.err = result.err;
    tool.Check(result, expected);
}

#endif

}  // namespace
}  // namespace d88test
