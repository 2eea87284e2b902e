// SPDX-License-Identifier: BSD-2-Clause
// Opening a file and indexing the disk images in it.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "tests/model/CaseNames.h"
#include "tests/harness/ReaderFixture.h"

namespace d88test {
namespace {

// A disk with no tracks, named so that a test can tell which one is selected.
Bytes NamedDisk(const std::string& name) { return DiskImage().Name(name).Build(); }

Bytes ManyDisks(int count)
{
    std::vector<Bytes> disks;
    for (int i = 0; i < count; ++i) {
        disks.push_back(NamedDisk("disk " + std::to_string(i)));
    }
    return Concat(disks);
}

Bytes WithTrailing(Bytes image, size_t extra)
{
    image.resize(image.size() + extra, 0xEE);
    return image;
}

// The names of the first 64 disks of ManyDisks, each read from its own start.
std::vector<std::string> SixtyFourNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) {
        names.push_back("disk " + std::to_string(i));
    }
    return names;
}

struct IndexCase {
    const char* what;
    std::function<Bytes()> image;
    int32_t diskCount;
    // The name of the disk that each index selects; empty when not checked.
    std::vector<std::string> names;
};

const IndexCase INDEX_CASES[] = {
    {"empty file", [] { return Bytes(); }, 0, {}},
    {"one byte short of a header", [] { return Bytes(687, 0); }, 0, {}},
    {"a bare header whose size is its length", [] { return NamedDisk("only"); }, 1, {"only"}},
    {"one disk with tracks", [] { return StandardDisk(4).Build(); }, 1, {"SAMPLE DISK"}},
    {"three disks back to back",
     [] { return Concat({NamedDisk("first"), StandardDisk(2).Name("second").Build(), NamedDisk("third")}); },
     3,
     {"first", "second", "third"}},
    {"an incomplete header after the last disk",
     [] { return WithTrailing(Concat({NamedDisk("a"), NamedDisk("b")}), 687); }, 2, {"a", "b"}},
    {"a complete header after the last disk's claimed end",
     [] { return WithTrailing(NamedDisk("a"), 688); }, 2, {"a", std::string(16, '\xEE')}},
    {"more than 64 disks", [] { return ManyDisks(70); }, 64, SixtyFourNames()},
    {"disk size 0 repeats the first header",
     [] { return DiskImage().Name("zero").DiskSize(0).Build(); }, 64,
     std::vector<std::string>(64, "zero")},
    {"disk size past the end of the file",
     [] { return DiskImage().Name("far").DiskSize(100000).Build(); }, 1, {"far"}},
    // Regression: a disk size of 2^31 or more is negative as a signed
    // 32-bit value; it must end the index instead of seeking backwards.
    {"disk size with the top bit set",
     [] { return Concat({DiskImage().Name("neg").DiskSize(0x80000000u).Build(), NamedDisk("x")}); },
     1, {"neg"}},
    {"disk size 0xFFFFFFFF would step back one byte",
     [] { return Concat({NamedDisk("a"), DiskImage().Name("b").DiskSize(0xFFFFFFFFu).Build(), NamedDisk("c")}); },
     2, {"a", "b"}},
    {"disk size 0xFFFFFFF0 would step back into the first disk",
     [] { return Concat({NamedDisk("a"), DiskImage().Name("b").DiskSize(0xFFFFFFF0u).Build()}); },
     2, {"a", "b"}},
    // Regression: a running position past INT32_MAX was a signed overflow;
    // it now ends the index like a read past the end of the file.
    {"running position past INT32_MAX",
     [] { return Concat({NamedDisk("a"), DiskImage().Name("b").DiskSize(0x7FFFFFFFu).Build()}); },
     2, {"a", "b"}},
};

class DiskIndexTest : public ReaderTest {};

class FileIndexTest : public ReaderTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(FileIndexTest, IndexesTheDiskImagesOfAFile)
{
    const IndexCase& testCase = GetParam();
    OpenImage(testCase.image());
    EXPECT_EQ(testCase.diskCount, reader.GetDiskCount());
    EXPECT_EQ(-1, reader.GetCurrentDisk()) << "opening selects no disk";
    for (size_t i = 0; i < testCase.names.size(); ++i) {
        ASSERT_TRUE(reader.SelectDisk(static_cast<int32_t>(i))) << "disk " << i;
        EXPECT_EQ(static_cast<int32_t>(i), reader.GetCurrentDisk());
        EXPECT_EQ(testCase.names[i], reader.GetDiskName()) << "disk " << i;
    }
    // An index outside the file's disks selects none, whatever was selected.
    for (const int32_t bad : {testCase.diskCount, -1, INT32_MIN, INT32_MAX}) {
        (void)reader.SelectDisk(0);
        EXPECT_FALSE(reader.SelectDisk(bad)) << bad;
        EXPECT_EQ(-1, reader.GetCurrentDisk()) << bad;
        EXPECT_EQ(-1, reader.GetMediaType()) << bad;
        EXPECT_STREQ("", reader.GetDiskName()) << bad;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FileIndexTest, ::testing::ValuesIn(INDEX_CASES), NameFromWhat());

TEST(NewReaderTest, StartsClosedWithNoSelection)
{
    D88File reader;
    EXPECT_EQ(0, reader.GetDiskCount());
    EXPECT_EQ(-1, reader.GetCurrentDisk());
    EXPECT_EQ(-1, reader.GetMediaType());
    EXPECT_STREQ("", reader.GetDiskName());
    EXPECT_FALSE(reader.StoppedAtAddressLimit());
    uint8_t buffer[256];
    EXPECT_EQ(0, reader.ReadSector(0, 0, 0, 1, 1, buffer, 256));
    EXPECT_EQ(0, reader.ReadSectors(0, 0, 0, 1, 1, buffer, 256));
    EXPECT_EQ(0, reader.ReadTrackIds(0, buffer, 256));
}

TEST(NewReaderTest, FailsToOpenAMissingFileAndStaysClosed)
{
    ScratchDir dir;
    D88File reader;
    EXPECT_FALSE(reader.Open((dir / "no such file.d88").string().c_str()));
    EXPECT_FALSE(reader.SelectDisk(0));
    EXPECT_EQ(0, reader.GetDiskCount());
}

TEST(NewReaderTest, ClosingAClosedObjectSucceeds)
{
    D88File reader;
    EXPECT_TRUE(reader.Open(nullptr));
    EXPECT_EQ(0, reader.GetDiskCount());
    EXPECT_FALSE(reader.SelectDisk(0));
}

TEST_F(DiskIndexTest, ClosingKeepsTheNameOfTheLastSelection)
{
    OpenDisk(StandardDisk(13).MediaType(0x20).Name("kept").Build());
    ASSERT_TRUE(reader.Open(nullptr));
    EXPECT_EQ(0, reader.GetDiskCount());
    EXPECT_EQ(-1, reader.GetCurrentDisk());
    EXPECT_EQ(-1, reader.GetMediaType());
    EXPECT_STREQ("kept", reader.GetDiskName());
    uint8_t buffer[256];
    EXPECT_EQ(0, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256)) << "nothing is read once closed";
    EXPECT_FALSE(reader.SelectDisk(0));
}

// Regression: opening a second file on a used object kept the first file's
// stream open and its track table in force, so that sectors were read from
// the new file at the old file's offsets. Opening now starts afresh.
TEST_F(DiskIndexTest, ReopeningForgetsTheEarlierFile)
{
    OpenDisk(StandardDisk(13).Build());
    uint8_t buffer[256];
    ASSERT_EQ(256, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));

    // The same bytes again: with the old track table still in force, the
    // sector would be found although no disk of this file is selected.
    OpenImage(StandardDisk(13).Build());
    EXPECT_EQ(1, reader.GetDiskCount());
    EXPECT_EQ(-1, reader.GetCurrentDisk());
    EXPECT_EQ(0, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));

    // The same after closing first.
    ASSERT_TRUE(reader.SelectDisk(0));
    ASSERT_TRUE(reader.Open(nullptr));
    OpenImage(StandardDisk(13).Build());
    EXPECT_EQ(0, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
}

TEST_F(DiskIndexTest, ReopeningKeepsTheSectorRange)
{
    reader.SetSectorRange(1, 2);
    OpenDisk(StandardDisk(3).Build());
    // Nor does an Open that fails, here of a folder.
    ScratchDir dir;
    fs::create_directory(dir / "folder.d88");
    ASSERT_FALSE(reader.Open((dir / "folder.d88").string().c_str()));
    OpenDisk(StandardDisk(3).Build());
    Bytes run(3 * 256);
    ASSERT_EQ(3 * 256, reader.ReadSectors(0, 0, 0, 1, 1, run.data(), 3 * 256));
    EXPECT_EQ(LabelledSectorData(1, 1), Bytes(run.begin() + 512, run.end()))
        << "the third sector comes from the next track";
}

// A disk that ends at the last position that the reader holds, 2^31 - 1,
// has the next disk's header start there; that header is indexed.
TEST_F(DiskIndexTest, AHeaderAtTheLastPositionIsIndexed)
{
    ScratchDir dir;
    const fs::path path = dir / "image.d88";
    std::string why;
    if (!WriteSparseFile(path, DiskImage().Name("first").DiskSize(0x7FFFFFFFu).Build(), 0x7FFFFFFFu,
                         NamedDisk("last"), why)) {
        GTEST_SKIP() << "cannot make a sparse file here: " << why;
    }
    ASSERT_TRUE(reader.Open(path.string().c_str()));
    EXPECT_EQ(2, reader.GetDiskCount());
    ASSERT_TRUE(reader.SelectDisk(1));
    EXPECT_STREQ("last", reader.GetDiskName());
}

TEST_F(DiskIndexTest, FailingToOpenAfterAnOpenFileLeavesTheObjectClosed)
{
    OpenDisk(StandardDisk(1).Build());
    ScratchDir dir;
    EXPECT_FALSE(reader.Open((dir / "missing.d88").string().c_str()));
    EXPECT_EQ(0, reader.GetDiskCount());
    EXPECT_FALSE(reader.SelectDisk(0));
}

#ifndef _WIN32

// Sector records laid out one after another, as a track's are.
Bytes RecordBytesOf(const Track& records)
{
    const Bytes built = DiskImage().SetTrack(0, records).Build();
    return Bytes(built.begin() + 688, built.end());
}

// What a reader holds after each operation that ends or changes what it
// had: a disk "first" of media type 0x20 was selected, and a lookup on it
// stopped at the 2 GiB limit. None of these leaves a disk selected or a
// sector readable; what each keeps, it keeps on purpose.
struct StateCase {
    const char* what;
    std::function<bool(D88File&, const fs::path& scratch)> act;
    bool succeeds;
    int32_t diskCount;
    std::string name;        // GetDiskName afterwards
    bool note;               // StoppedAtAddressLimit afterwards
    bool errorTold;          // GetReadError is not 0
    bool fileOpen;           // GetFileDescriptor finds a file open
    std::string reselected;  // the name that SelectDisk(0) then gives; empty when it fails
};

const StateCase STATE_CASES[] = {
    {"a second open",
     [](D88File& reader, const fs::path& scratch) {
         WriteFile(scratch / "second.d88", StandardDisk(13).Name("second").Build());
         return reader.Open((scratch / "second.d88").string().c_str());
     },
     true, 1, "", false, false, true, "second"},
    {"closing", [](D88File& reader, const fs::path&) { return reader.Open(nullptr); }, true, 0, "first", false, false,
     false, ""},
    // The note tells about the last lookup, which a selection is not.
    {"a failed selection", [](D88File& reader, const fs::path&) { return reader.SelectDisk(1); }, false, 1, "", true,
     false, true, "first"},
    {"opening a directory",
     [](D88File& reader, const fs::path& scratch) {
         fs::create_directory(scratch / "folder.d88");
         return reader.Open((scratch / "folder.d88").string().c_str());
     },
     false, 0, "", false, true, false, ""},
    {"opening a missing file",
     [](D88File& reader, const fs::path& scratch) { return reader.Open((scratch / "missing.d88").string().c_str()); },
     false, 0, "", false, true, false, ""},
};

class ReaderStateTest : public ReaderTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ReaderStateTest, KeepsNothingOfTheEarlierSelectionButWhatItSays)
{
    constexpr uint32_t POSITION_END = 0x80000000u;
    // Track 0 of the first disk lies 200 bytes below the limit, with a
    // sector that runs past it.
    DiskImage disk = StandardDisk(13).Name("first").MediaType(0x20);
    disk.DiskSize(0x7FFFFFFF).TrackOffset(0, POSITION_END - 200);
    const Bytes track0 = RecordBytesOf({Record(0, 0, 1, 1, 16, Filled(256, 0x5A))});
    ScratchDir dir;
    std::string why;
    if (!WriteSparseFile(dir / "first.d88", disk.Build(), POSITION_END - 200, track0, why)) {
        GTEST_SKIP() << "cannot make a sparse file here: " << why;
    }
    ASSERT_TRUE(reader.Open((dir / "first.d88").string().c_str()));
    ASSERT_TRUE(reader.SelectDisk(0));
    uint8_t buffer[256];
    ASSERT_EQ(256, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
    ASSERT_EQ(184, reader.ReadSector(0, 0, 0, 1, 1, buffer, 256));
    ASSERT_TRUE(reader.StoppedAtAddressLimit());

    const StateCase& c = GetParam();
    EXPECT_EQ(c.succeeds, c.act(reader, dir.Path()));
    EXPECT_EQ(c.diskCount, reader.GetDiskCount());
    EXPECT_EQ(-1, reader.GetCurrentDisk());
    EXPECT_EQ(-1, reader.GetMediaType());
    EXPECT_EQ(c.name, reader.GetDiskName());
    EXPECT_EQ(c.note, reader.StoppedAtAddressLimit());
    EXPECT_EQ(c.note ? D88File::Miss::PAST_ADDRESS_LIMIT : D88File::Miss::NONE, reader.LastMiss());
    EXPECT_EQ(c.errorTold, reader.GetReadError() != 0) << reader.GetReadError();
    EXPECT_EQ(c.fileOpen, reader.GetFileDescriptor() >= 0);
    EXPECT_EQ(0, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
    EXPECT_EQ(0, reader.ReadTrackIds(12, buffer, 256));

    EXPECT_EQ(!c.reselected.empty(), reader.SelectDisk(0));
    if (!c.reselected.empty()) {
        EXPECT_EQ(c.reselected, reader.GetDiskName());
        EXPECT_EQ(256, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, ReaderStateTest, ::testing::ValuesIn(STATE_CASES), NameFromWhat());

#endif

}  // namespace
}  // namespace d88test
