// SPDX-License-Identifier: BSD-2-Clause
// The built d88cut, run on images built in code: standard output, standard
// error, exit status and every output file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/harness/ToolRun.h"
#include "tests/model/ByteMatch.h"
#include "tests/model/CaseNames.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifndef _WIN32
extern char** environ;  // the test's own environment, handed on to the program
#endif

namespace d88test {
namespace {

// The test's environment without the variables that name the language of
// the help, so that the English help is what a test of it meets wherever
// the tests run; with `language`, that variable in their place. On Windows
// the language is the system's, and the environment is not handed on.
Environment WithLanguage(const std::string& language = "")
{
#ifdef _WIN32
    (void)language;
    return std::nullopt;
#else
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LC_ALL=", 0) != 0 && entry.rfind("LC_MESSAGES=", 0) != 0 && entry.rfind("LANG=", 0) != 0) {
            variables.push_back(entry);
        }
    }
    if (!language.empty()) {
        variables.push_back(language);
    }
    return variables;
#endif
}

class EndToEndTest : public ::testing::Test {
protected:
    ToolRun tool;
};

// The lines, their order, the sizes and the sector that DEMO1 and DEMO2
// share are the model's; the golden run pins the same run against
// committed files.
TEST_F(EndToEndTest, CutsAllFiveExtractsFromAStandardDisk)
{
    tool.Check(tool.Run(StandardDisk(80).Build()), ExpectFromStandardDisk(EVERY_SECTOR));
}

TEST_F(EndToEndTest, ReportsUsageForAnyOtherArgumentCount)
{
    const std::vector<std::vector<std::string>> argumentLists = {{}, {"a.d88", "b.d88"}, {"a", "b", "c"}};
    for (const auto& args : argumentLists) {
        SCOPED_TRACE(::testing::Message() << args.size() << " arguments");
        const ProgramResult result = tool.RunWithArgs(args, "my-d88cut");
        Expected expected;
        expected.exitStatus = 1;
        expected.err = "Usage: " + result.invokedAs + " [d88file]\n";
        tool.Check(result, expected);
    }
}

TEST_F(EndToEndTest, HelpAndVersionAnswerOnStandardOutput)
{
    tool.environment = WithLanguage();
    const ProgramResult help = tool.RunWithArgs({"--help"}, "my-d88cut");
    Expected expected;
    expected.out = "Usage: " + help.invokedAs + " [d88file]\n"
                   "Cuts the five fixed extracts OP, OVER, END, DEMO1 and DEMO2 out of the first\n"
                   "disk image of a D88 floppy-disk image file into the current directory;\n"
#ifdef _WIN32
                   "a file whose name begins with '-' is named as .\\-name.\n"
                   "README.txt beside d88cut.exe tells more.\n";
#else
                   "a file whose name begins with '-' is named as ./-name.\n"
                   "the manual page d88cut(1) tells more.\n";
#endif
    tool.Check(help, expected);

    expected.out = "d88cut " D88CUT_VERSION "\nCopyright (c) 2026, the d88cut authors. BSD 2-Clause License.\n";
    tool.Check(tool.RunWithArgs({"--version"}), expected);
}

// -h answers as --help does, as with GNU tools.
TEST_F(EndToEndTest, DashHAnswersAsHelpDoes)
{
    const ProgramResult help = tool.RunWithArgs({"--help"}, "my-d88cut");
    const ProgramResult h = tool.RunWithArgs({"-h"}, "my-d88cut");
    EXPECT_EQ(0, h.exitStatus);
    EXPECT_EQ(help.out, h.out);
    EXPECT_EQ("", h.err);
}

struct MistypedOptionCase {
    const char* what;
    const char* argument;
};

class MistypedOptionTest : public EndToEndTest, public ::testing::WithParamInterface<MistypedOptionCase> {};

// Cause: any argument was taken for an image's name, so `d88cut --verison`
// printed the open-failure line for a file named --verison. Fix: an
// argument that begins with '-' and is no option of the tool's is a usage
// error, and nothing is opened.
TEST_P(MistypedOptionTest, IsAUsageErrorAndNothingIsOpened)
{
    // A file of that name is there, and is not opened all the same.
    WriteFile(tool.Out() / GetParam().argument, StandardDisk(80).Build());
    Expected expected;
    expected.exitStatus = 1;
    expected.err = std::string("d88cut: unrecognized option '") + GetParam().argument +
                   "'\nTry 'd88cut --help' for more information.\n";
    expected.otherEntries = {GetParam().argument};
    tool.Check(tool.RunWithArgs({GetParam().argument}), expected);
}

INSTANTIATE_TEST_SUITE_P(Options, MistypedOptionTest,
                         ::testing::Values(MistypedOptionCase{"ALongOne", "--verison"},
                                           MistypedOptionCase{"AShortOne", "-x"},
                                           MistypedOptionCase{"ANameWithADash", "-game.d88"}),
                         [](const ::testing::TestParamInfo<MistypedOptionCase>& info) {
                             return std::string(info.param.what);
                         });

// An image that is really named like an option is reached through a path,
// and with another argument an option is no option at all.
TEST_F(EndToEndTest, AnImageNamedLikeAnOptionIsCutThroughItsPath)
{
    const Bytes image = StandardDisk(80).Build();
    tool.Check(tool.RunOn(fs::path(".") / "--help", image), [&] {
        Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
        expected.otherEntries = {"--help"};
        return expected;
    }());
    ToolRun dashed;
    dashed.Check(dashed.RunOn(fs::path(".") / "-game.d88", image), [&] {
        Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
        expected.otherEntries = {"-game.d88"};
        return expected;
    }());

    // A lone "-" is no option: it names a file, here the image.
    ToolRun lone;
    lone.Check(lone.RunOn("-", image), [&] {
        Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
        expected.otherEntries = {"-"};
        return expected;
    }());

    ToolRun other;
    const ProgramResult result = other.RunWithArgs({"--version", "x.d88"});
    Expected usage;
    usage.exitStatus = 1;
    usage.err = "Usage: " + result.invokedAs + " [d88file]\n";
    other.Check(result, usage);
}

// Names as the people who keep these images give them: Japanese, with
// characters of no one code page, through a folder with a space, and a
// path longer than the 260 characters of Windows' old limit. On Windows
// these were lost in the ANSI code page and the image could not be opened.
struct ImageNameCase {
    const char* what;
    const char* folder;  // UTF-8, below in/; empty for in/ itself
    const char* file;    // UTF-8
};

class ImageNameTest : public EndToEndTest, public ::testing::WithParamInterface<ImageNameCase> {};

std::string LongFolder()
{
    std::string folder;
    for (int i = 0; i < 12; ++i) {
        folder += (i > 0 ? "/" : "") + std::string("\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xB9\xE3\x82\xAF ") +
                  std::to_string(10 + i) + " long folder name";
    }
    return folder;
}

TEST_P(ImageNameTest, OpensAndIsNamedReadably)
{
    const std::string folder = GetParam().folder != nullptr ? GetParam().folder : LongFolder();
    const fs::path dir = folder.empty() ? tool.In() : tool.In() / fs::u8path(folder);
    fs::create_directories(dir);
    const fs::path image = dir / fs::u8path(GetParam().file);
    ASSERT_GT(image.u8string().size(), GetParam().folder == nullptr ? 300u : 0u);
    tool.Check(tool.RunOn(image, StandardDisk(80).Build()), ExpectFromStandardDisk(EVERY_SECTOR));

    // Where it cannot be opened, the line names it as it was given.
    const fs::path missing = dir / fs::u8path(std::string("\xE3\x81\xAA\xE3\x81\x84 ") + GetParam().file);
    ToolRun other;
    other.Check(other.RunWithArgs({missing.u8string()}), ExpectOpenFailure(missing.u8string(), std::strerror(ENOENT)));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ImageNameTest,
    ::testing::Values(
        // ゲーム.d88
        ImageNameCase{"a Japanese name", "", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.d88"},
        // ゲーム ディスク/ゲーム.d88
        ImageNameCase{"a Japanese folder with a space",
                      "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xE3\x83\x87\xE3\x82\xA3\xE3\x82\xB9\xE3\x82\xAF",
                      "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.d88"},
        // Ωmega ÿ.d88: no code page holds both with Japanese
        ImageNameCase{"a name outside code page 932", "", "\xCE\xA9mega \xC3\xBF.d88"},
        ImageNameCase{"a path of more than 300 characters", nullptr, "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.d88"}),
    NameFromWhat());

TEST_F(EndToEndTest, SaysOnceThatAFileWithoutADiskImageHoldsNone)
{
    for (const size_t length : {size_t{0}, size_t{687}}) {
        SCOPED_TRACE(::testing::Message() << length << " bytes");
        const ProgramResult result = tool.Run(Bytes(length, 0x41));
        tool.Check(result, ExpectFromStandardDisk(EVERY_SECTOR, true, tool.ImagePath()));
    }
}

// Disks that differ from the standard one in one way each, and the
// sectors of the standard disk that a run on them can still read.
struct DiskVariant {
    const char* what;
    std::function<Bytes()> image;
    SectorPresent present;
};

DiskImage Without(int track)
{
    DiskImage disk = StandardDisk(80);
    disk.RemoveTrack(track);
    return disk;
}

// Made when the tests are listed, after every global of the model exists.
std::vector<DiskVariant> DiskVariants()
{
    return {
        // The second disk holds every sector too, but with other contents.
        {"only the first disk image is read",
         [] {
             DiskImage second;
             for (int t = 0; t < 80; ++t) {
                 Track track = StandardTrack(t);
                 for (SectorRecord& record : track) {
                     record.data = Filled(256, 0xEE);
                 }
                 second.SetTrack(t, track);
             }
             return Concat({StandardDisk(80).Build(), second.Build()});
         },
         EVERY_SECTOR},
        // OVER ends early: a full-size file, zero-filled past the end.
        {"a run that ends early", [] { return Without(37).Build(); }, [](int track, int) { return track != 37; }},
        // Regression: the rest of an incomplete extract was whatever the shared
        // buffer held, here the OVER run's data. It is zero-filled now.
        {"no stale data from an earlier row", [] { return Without(50).Build(); },
         [](int track, int) { return track != 50; }},
        // Regression: a sector too short to complete the run left its bytes in
        // the buffer, and they were written as if read. They are zero-filled now.
        {"no stale data from the sector that stopped the run",
         [] {
             DiskImage disk = StandardDisk(80);
             disk.TrackAt(12)[4].data = Filled(100, 0x77);  // track 12, sector 5
             return disk.Build();
         },
         [](int track, int r) { return !(track == 12 && r == 5); }},
        // Track 12 is cylinder 6, and the size code must be 1.
        {"sectors are sought by the ID that the track index gives",
         [] {
             DiskImage disk = StandardDisk(80);
             for (SectorRecord& record : disk.TrackAt(12)) {
                 record.c = 7;
             }
             for (SectorRecord& record : disk.TrackAt(35)) {
                 record.n = 2;
             }
             return disk.Build();
         },
         [](int track, int) { return track != 12 && track != 35; }},
        {"sectors stored out of order are found", [] { return InterleavedDisk(80).Build(); }, EVERY_SECTOR},
    };
}

class DiskVariantTest : public EndToEndTest, public ::testing::WithParamInterface<DiskVariant> {};

TEST_P(DiskVariantTest, CutsWhatTheModelSays)
{
    tool.Check(tool.Run(GetParam().image()), ExpectFromStandardDisk(GetParam().present));
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskVariantTest, ::testing::ValuesIn(DiskVariants()), NameFromWhat());

// An image file cut short, and the line of the row whose run the file's
// end stopped: the line's words, then where the file ends.
struct CutShortFileCase {
    const char* what;
    size_t length;     // of the file of StandardDisk(80)
    std::string line;  // among the lines of standard error
};

// Where the header of sector R of track index T of StandardDisk(80)
// begins: its tracks of sixteen 272-byte records follow the 688-byte disk
// header in order.
constexpr size_t RecordAt(size_t track, size_t r) { return 688 + track * 16 * 272 + (r - 1) * 272; }

std::vector<CutShortFileCase> CutShortFileCases()
{
    return {
        // Track 49's first header is cut after 5 of its 16 bytes.
        {"a row not found where the file ends before its track", RecordAt(49, 1) + 5,
         "d88cut: END: track 49 sector 10 not found on the disk (the file ends before track 49)\n"},
        // Sector 10's header is cut: the file ends among the track's records.
        {"a row not found where the file ends inside its track", RecordAt(49, 10) + 8,
         "d88cut: END: track 49 sector 10 not found on the disk (the file ends inside track 49)\n"},
        // OVER runs from track 34, sector 5, over tracks 35 and 36 into 37.
        {"a row cut short where the file ends before a track", RecordAt(37, 1) + 3,
         "d88cut: OVER: only 11264 of 12800 bytes read, rest zero-filled (the file ends before track 37)\n"},
        // Sector 9 of track 36, two tracks on from the run's start, has 100
        // of its 256 data bytes.
        {"a row cut short where the file ends inside a track", RecordAt(36, 9) + 16 + 100,
         "d88cut: OVER: only 9216 of 12800 bytes read, rest zero-filled (the file ends inside track 36)\n"},
    };
}

class CutShortFileTest : public EndToEndTest, public ::testing::WithParamInterface<CutShortFileCase> {};

TEST_P(CutShortFileTest, TheRowsLineSaysWhereTheFileEnds)
{
    const Bytes image = StandardDisk(80).Build();
    const size_t length = GetParam().length;
    ASSERT_LT(length, image.size());
    const ProgramResult result = tool.Run(Bytes(image.begin(), image.begin() + static_cast<long>(length)));
    EXPECT_NE(std::string::npos, result.err.find(GetParam().line)) << result.err;
    tool.Check(result, ExpectFromCutStandardDisk(80, length, tool.ImagePath()));
}

INSTANTIATE_TEST_SUITE_P(Files, CutShortFileTest, ::testing::ValuesIn(CutShortFileCases()), NameFromWhat());

// The help alone speaks the user's language: a run's lines are the same
// under every locale, Japanese ones too.
TEST_F(EndToEndTest, ARunsLinesAreTheSameInAJapaneseLocale)
{
    const Bytes image = Without(37).Build();
    tool.environment = WithLanguage();
    const ProgramResult english = tool.Run(image);
    for (const char* language : {"LANG=ja_JP.UTF-8", "LC_MESSAGES=ja_JP.UTF-8", "LC_ALL=ja_JP.UTF-8"}) {
        tool.environment = WithLanguage(language);
        const ProgramResult japanese = tool.Run(image);
        EXPECT_EQ(english.exitStatus, japanese.exitStatus) << language;
        EXPECT_EQ(english.out, japanese.out) << language;
        EXPECT_EQ(english.err, japanese.err) << language;
    }
    EXPECT_NE("", english.err);
}

TEST_F(EndToEndTest, ARowThatDeliversNothingLeavesAnExistingFileUntouched)
{
    const Bytes oldOp = {'o', 'l', 'd', ' ', 'O', 'P'};
    WriteFile(tool.Out() / "OP", oldOp);
    WriteFile(tool.Out() / "OVER", Bytes(20000, 'x'));
    DiskImage disk = StandardDisk(80);
    disk.RemoveTrack(12);
    const ProgramResult result = tool.Run(disk.Build());

    Expected expected = ExpectFromStandardDisk([](int track, int) { return track != 12; });
    expected.files["OP"] = oldOp;  // untouched; OVER is replaced by its new extract
    tool.Check(result, expected);
}

TEST_F(EndToEndTest, ExtractsAreWrittenByteForByteInBinary)
{
    // Every byte value, line ends and the old end-of-file mark 0x1A among
    // them, must pass through reading and writing unchanged.
    DiskImage disk = StandardDisk(80);
    for (int t = 0; t < 80; ++t) {
        for (SectorRecord& record : disk.TrackAt(t)) {
            for (size_t i = 0; i < record.data.size(); ++i) {
                record.data[i] = static_cast<uint8_t>(i + static_cast<size_t>(record.r));
            }
        }
    }
    const ProgramResult result = tool.Run(disk.Build());
    EXPECT_EQ(0, result.exitStatus);
    for (const CutRow& row : CUT_ROWS) {
        SCOPED_TRACE(row.name);
        Bytes expected;
        int track = row.track;
        int r = row.sector;
        while (expected.size() < row.size) {
            for (size_t i = 0; i < 256; ++i) {
                expected.push_back(static_cast<uint8_t>(i + static_cast<size_t>(r)));
            }
            StepToNextSector(track, r);
        }
        EXPECT_TRUE(BytesEqual(expected, ReadFile(tool.Out() / row.name).value_or(Bytes())));
    }
}

TEST_F(EndToEndTest, AnOutputThatCannotBeCreatedIsReported)
{
    fs::create_directory(tool.Out() / "OVER");  // a directory where the file should go
    const ProgramResult result = tool.Run(StandardDisk(80).Build());

    Expected expected = ExpectFromStandardDisk(EVERY_SECTOR);
    expected.exitStatus = 2;
    expected.files.erase("OVER");
    expected.otherEntries = {"OVER"};
#ifdef _WIN32
    // The C runtime words the reason its own way; the line's form is the same.
    const std::string line = CannotCreateLine("OVER", "");
    EXPECT_EQ(0u, result.err.rfind(line.substr(0, line.size() - 1), 0)) << result.err;
    EXPECT_EQ(1, std::count(result.err.begin(), result.err.end(), '\n')) << result.err;
    expected.err = result.err;
#else
    expected.err = CannotCreateLine("OVER", std::strerror(EISDIR));
#endif
    tool.Check(result, expected);  // the cutting line is printed all the same
    EXPECT_TRUE(fs::is_directory(tool.Out() / "OVER"));
}

#ifndef _WIN32

// As `d88cut img.d88 0<&- 2>&-` starts it: the image takes descriptor 0
// and each output descriptor 2, and a closed standard error leads to no
// file, let alone the image. A run with nothing to tell is clean.
TEST_F(EndToEndTest, ClosedStandardInputAndErrorLeaveACleanRunClean)
{
    if (std::getenv("D88CUT_E2E_WRAPPER") != nullptr) {
        GTEST_SKIP() << "a wrapper such as valgrind keeps descriptor 2 for its own messages, and refuses the "
                        "program's writes there";
    }
    tool.streams.inputClosed = true;
    tool.streams.err = StandardError::CLOSED;
    tool.Check(tool.Run(StandardDisk(80).Build()), ExpectFromStandardDisk(EVERY_SECTOR));
}

// The help and an error line are each made in a buffer of 8 KiB and
// written as one block. Either is whole up to 8191 bytes; at 8192 the help
// is its short form and the error line is whole all the same. Neither is
// ever cut by a byte or ends in a NUL.
class TextAtItsBuffersEdgeTest : public EndToEndTest, public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override
    {
        if (RunsWrapped()) {
            GTEST_SKIP() << "a wrapper or emulator gives the program a name of its own";
        }
    }
};

TEST_P(TextAtItsBuffersEdgeTest, HelpIsWholeOrItsShortForm)
{
    tool.environment = WithLanguage();
    const std::string name = "d";
    const ProgramResult shortName = tool.RunWithArgs({"--help"}, name);
    const size_t fixed = shortName.out.size() - name.size();
    ASSERT_LT(fixed, GetParam());
    const std::string program(GetParam() - fixed, 'p');
    Expected expected;
    expected.out = GetParam() < 8192 ? "Usage: " + program + shortName.out.substr(7 + name.size())
                                     : "Usage: d88cut [d88file]\n";
    tool.Check(tool.RunWithArgs({"--help"}, program), expected);
}

TEST_P(TextAtItsBuffersEdgeTest, AnErrorLineIsWhole)
{
    const std::string reason = std::strerror(ENAMETOOLONG);
    const size_t fixed = CannotOpenLine("", reason).size();
    // A single name this long is one that no file system holds.
    const std::string missing(GetParam() - fixed, 'm');
    ASSERT_EQ(GetParam(), CannotOpenLine(missing, reason).size());
    tool.Check(tool.RunWithArgs({missing}), ExpectOpenFailure(missing, reason));
}

INSTANTIATE_TEST_SUITE_P(Lengths, TextAtItsBuffersEdgeTest, ::testing::Values(8191, 8192, 8193),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return "Of" + std::to_string(info.param) + "Bytes";
                         });

struct UmaskCase {
    const char* name;
    mode_t umask;
    mode_t mode;  // that of every extract the run creates
};

class CreatedModeTest : public EndToEndTest, public ::testing::WithParamInterface<UmaskCase> {};

// A new extract is readable and writable by all that the user's umask
// lets, as a shell's `>` makes a file: the tool takes nothing away itself.
TEST_P(CreatedModeTest, IsReadAndWriteForAllLessTheUmask)
{
    const mode_t before = umask(GetParam().umask);
    const ProgramResult result = tool.Run(StandardDisk(80).Build());
    umask(before);
    tool.Check(result, ExpectFromStandardDisk(EVERY_SECTOR));
    for (const CutRow& row : CUT_ROWS) {
        struct stat status;
        ASSERT_EQ(0, stat((tool.Out() / row.name).c_str(), &status)) << row.name;
        EXPECT_EQ(GetParam().mode, status.st_mode & 07777) << row.name << " has mode " << std::oct
                                                           << (status.st_mode & 07777);
    }
}

INSTANTIATE_TEST_SUITE_P(Umasks, CreatedModeTest,
                         ::testing::Values(UmaskCase{"Umask022", 022, 0644}, UmaskCase{"Umask002", 002, 0664},
                                           UmaskCase{"Umask000", 0, 0666}),
                         [](const ::testing::TestParamInfo<UmaskCase>& info) { return std::string(info.param.name); });

#endif

}  // namespace
}  // namespace d88test
