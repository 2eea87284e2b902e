// SPDX-License-Identifier: BSD-2-Clause
// Selecting a disk image: loading its header and resetting a selection.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/model/CaseNames.h"
#include "tests/harness/ReaderFixture.h"

namespace d88test {
namespace {

class SelectDiskTest : public ReaderTest {};

struct HeaderCase {
    const char* what;
    DiskImage disk;
    std::string name;
    int32_t mediaType;
};

const std::string SIXTEEN = "ABCDEFGHIJKLMNOP";

const HeaderCase HEADER_CASES[] = {
    {"16 name bytes and a non-zero byte behind them",
     DiskImage().Name(SIXTEEN).NameTerminator('Q'), SIXTEEN, 0},
    {"a zero at offset 5 ends the name", DiskImage().Name(std::string("ABCDE\0GHIJ", 10)), "ABCDE", 0},
    {"a zero first byte gives an empty name", DiskImage().Name(std::string("\0BCD", 4)), "", 0},
    {"bytes are not converted", DiskImage().Name("\x83\x66\x83\x42\xFF"), "\x83\x66\x83\x42\xFF", 0},
    {"a byte 0x01 is part of the name", DiskImage().Name("a\x01" "b"), "a\x01" "b", 0},
    {"media type FF is 255", DiskImage().Name("m").MediaType(0xFF), "m", 255},
    {"bytes 16 to 26 change nothing",
     DiskImage().Name("r").NameTerminator(0xFF).Reserved(0xFF).WriteProtect(0x10).MediaType(0x10),
     "r", 0x10},
};

class DiskHeaderTest : public ReaderTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(DiskHeaderTest, LoadsNameAndMediaTypeAsStored)
{
    OpenDisk(GetParam().disk.Build());
    EXPECT_EQ(GetParam().name, reader.GetDiskName());
    EXPECT_EQ(GetParam().mediaType, reader.GetMediaType());
}

INSTANTIATE_TEST_SUITE_P(Headers, DiskHeaderTest, ::testing::ValuesIn(HEADER_CASES), NameFromWhat());

TEST_F(SelectDiskTest, TrackOffsetsCountFromTheSelectedDisksStart)
{
    DiskImage second;
    Track track = StandardTrack(12);
    track[0].data = Filled(256, 0x22);
    second.SetTrack(12, track);
    OpenImage(Concat({StandardDisk(13).Build(), second.Build()}));

    uint8_t buffer[256];
    ASSERT_TRUE(reader.SelectDisk(1));
    ASSERT_EQ(256, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
    EXPECT_EQ(Filled(256, 0x22), Bytes(buffer, buffer + 256));

    ASSERT_TRUE(reader.SelectDisk(0));
    ASSERT_EQ(256, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
    EXPECT_EQ(LabelledSectorData(12, 1), Bytes(buffer, buffer + 256));
}

TEST_F(SelectDiskTest, AFailedSelectionLeavesNoEarlierSectorReadable)
{
    // Track 13 starts one byte into track 0's first record, where no record
    // lies; one byte before it, as from a disk start of -1, that one does.
    DiskImage disk = StandardDisk(13).MediaType(0x10).Name("first");
    disk.TrackOffset(13, 689);
    OpenDisk(disk.Build());
    uint8_t buffer[256];
    ASSERT_EQ(256, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
    ASSERT_EQ(0, reader.ReadSector(13, 0, 0, 1, 1, buffer, 256));

    for (const int32_t index : {1, 5}) {
        ASSERT_TRUE(reader.SelectDisk(0));
        EXPECT_FALSE(reader.SelectDisk(index));
        EXPECT_EQ(-1, reader.GetCurrentDisk());
        EXPECT_EQ(-1, reader.GetMediaType());
        EXPECT_STREQ("", reader.GetDiskName());
        for (int32_t track = 0; track < 13; ++track) {
            EXPECT_EQ(0, reader.ReadSector(track, track / 2, track % 2, 1, 1, buffer, 256)) << track;
        }
        EXPECT_EQ(0, reader.ReadSector(13, 0, 0, 1, 1, buffer, 256));
    }
    ASSERT_TRUE(reader.SelectDisk(0));
    EXPECT_EQ(256, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
}

// A file cut short after it was indexed: the second disk's header is gone,
// and selecting it fails without a read error, as a file that holds no
// such disk.
TEST_F(SelectDiskTest, AHeaderThatIsGoneSinceTheOpenIsNotSelected)
{
    ScratchDir dir;
    const fs::path path = dir / "image.d88";
    WriteFile(path, Concat({StandardDisk(2).Name("first").Build(), DiskImage().Name("second").Build()}));
    ASSERT_TRUE(reader.Open(path.string().c_str()));
    ASSERT_EQ(2, reader.GetDiskCount());
    fs::resize_file(path, fs::file_size(path) - 1);
    EXPECT_FALSE(reader.SelectDisk(1));
    EXPECT_EQ(-1, reader.GetCurrentDisk());
    EXPECT_STREQ("", reader.GetDiskName());
    EXPECT_EQ(0, reader.GetReadError());
    ASSERT_TRUE(reader.SelectDisk(0));
    EXPECT_STREQ("first", reader.GetDiskName());
}

// A selection reads the disk's header from the file anew, to its last
// byte, the top byte of track 163's offset. That byte is changed here
// between the Open that indexed the file and the selection; only the new
// value leads to the track, 16 MiB into the file, while the old one leads
// to zero bytes.
TEST_F(SelectDiskTest, SelectingReadsTheWholeHeaderAnew)
{
    constexpr uint32_t TRACK_AT = 0x01000000u + 688;
    const Bytes track = DiskImage().SetTrack(0, StandardTrack(163)).Build();
    const Bytes trackBytes(track.begin() + 688, track.end());
    DiskImage disk;
    disk.DiskSize(TRACK_AT + static_cast<uint32_t>(trackBytes.size())).TrackOffset(163, TRACK_AT & 0x00FFFFFFu);
    ScratchDir dir;
    const fs::path path = dir / "image.d88";
    std::string why;
    if (!WriteSparseFile(path, disk.Build(), TRACK_AT, trackBytes, why)) {
        GTEST_SKIP() << "cannot make a file of 16 MiB here: " << why;
    }
    ASSERT_TRUE(reader.Open(path.string().c_str()));
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(687);
        file.put(static_cast<char>(TRACK_AT >> 24));
        file.close();
        ASSERT_TRUE(file) << "cannot change the header";
    }
    ASSERT_TRUE(reader.SelectDisk(0));
    uint8_t buffer[256];
    ASSERT_EQ(256, reader.ReadSector(163, 81, 1, 1, 1, buffer, 256));
    EXPECT_EQ(LabelledSectorData(163, 1), Bytes(buffer, buffer + 256));
}

TEST_F(SelectDiskTest, SelectingOnAClosedObjectChangesNothing)
{
    OpenDisk(DiskImage().Name("last").Build());
    ASSERT_TRUE(reader.Open(nullptr));
    EXPECT_FALSE(reader.SelectDisk(0));
    EXPECT_STREQ("last", reader.GetDiskName());
    EXPECT_EQ(-1, reader.GetCurrentDisk());
    EXPECT_EQ(0, reader.GetDiskCount());
}

}  // namespace
}  // namespace d88test
