// SPDX-License-Identifier: BSD-2-Clause
// What the reader tells besides its results: that a read or seek failed with
// an error rather than meeting the end of the file, and that a scan stopped
// at the last file position it holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "tests/harness/PipeFeeder.h"
#include "tests/harness/ReaderFixture.h"

namespace d88test {
namespace {

using Miss = D88File::Miss;

class ReadErrorTest : public ReaderTest {};

TEST_F(ReadErrorTest, TheEndOfTheFileIsNoError)
{
    // A disk cut inside track 0's second sector: every read past the cut
    // meets the end of the file.
    const Bytes full = StandardDisk(2).Build();
    OpenDisk(Bytes(full.begin(), full.begin() + 688 + 272 + 100));
    uint8_t buffer[4096];
    EXPECT_EQ(256, reader.ReadSectors(0, 0, 0, 1, 1, buffer, 4096));
    EXPECT_EQ(Miss::FILE_ENDS_IN_SECTOR, reader.LastMiss());
    EXPECT_EQ(0, reader.ReadSector(1, 0, 1, 1, 1, buffer, 256));
    EXPECT_EQ(Miss::FILE_ENDS_BEFORE_TRACK, reader.LastMiss());
    EXPECT_EQ(0, reader.GetReadError());
    EXPECT_FALSE(reader.StoppedAtAddressLimit());
}

#ifndef _WIN32

TEST_F(ReadErrorTest, APipeCannotBeSoughtInAndSaysSo)
{
    PipeFeeder pipe(StandardDisk(80).Build());
    ASSERT_TRUE(reader.Open(pipe.Path().c_str()));
    EXPECT_EQ(0, reader.GetDiskCount());
    EXPECT_EQ(ESPIPE, reader.GetReadError());

    // Opening an ordinary file starts afresh.
    OpenDisk(StandardDisk(1).Build());
    EXPECT_EQ(0, reader.GetReadError());
    // So does closing.
    PipeFeeder again(StandardDisk(1).Build());
    ASSERT_TRUE(reader.Open(again.Path().c_str()));
    ASSERT_NE(0, reader.GetReadError());
    ASSERT_TRUE(reader.Open(nullptr));
    EXPECT_EQ(0, reader.GetReadError());
}

// A second disk whose header stands 256 bytes below position 2^31 and
// whose track 0 lies 512 bytes behind that header, past the limit.
TEST_F(ReadErrorTest, ATrackPastTheTwoGigabyteLimitIsNotReadAndSaysWhy)
{
    constexpr uint32_t SECOND_DISK_AT = 0x80000000u - 256;
    DiskImage second;
    second.SetTrack(0, StandardTrack(0)).TrackOffset(0, 512).TrackOffset(1, 16).DiskSize(0x7FFFFFFF);
    const Bytes secondBytes = second.Build();

    ScratchDir dir;
    const fs::path path = dir / "image.d88";
    std::string why;
    if (!WriteSparseFile(path, StandardDisk(1).DiskSize(SECOND_DISK_AT).Build(), SECOND_DISK_AT, secondBytes, why)) {
        GTEST_SKIP() << "cannot make a sparse file here: " << why;
    }
    ASSERT_TRUE(reader.Open(path.string().c_str()));
    ASSERT_TRUE(reader.SelectDisk(1));

    uint8_t buffer[256];
    EXPECT_EQ(0, reader.ReadSector(0, 0, 0, 1, 1, buffer, 256));
    EXPECT_TRUE(reader.StoppedAtAddressLimit());
    EXPECT_EQ(Miss::PAST_ADDRESS_LIMIT, reader.LastMiss());
    // Track 1 starts below the limit, at the second disk's first record
    // bytes, which hold no sector 1: an ordinary miss.
    EXPECT_EQ(0, reader.ReadSector(1, 0, 1, 1, 1, buffer, 256));
    EXPECT_FALSE(reader.StoppedAtAddressLimit());
    EXPECT_NE(Miss::PAST_ADDRESS_LIMIT, reader.LastMiss());
    EXPECT_EQ(0, reader.ReadTrackIds(0, buffer, 256));
    EXPECT_TRUE(reader.StoppedAtAddressLimit());
    EXPECT_EQ(Miss::PAST_ADDRESS_LIMIT, reader.LastMiss());
    EXPECT_EQ(0, reader.GetReadError());
}

// The note on the 2 GiB limit stands exactly when a byte that the lookup
// needed lies past position 2^31 - 1 and the file holds it. Each image has
// track 0 at `trackAt` and, from there on, `trackBytes`; a hole lies in
// between.
struct AddressLimitCase {
    const char* name;
    uint32_t trackAt;
    std::function<Bytes()> trackBytes;
    int32_t delivered;  // by a lookup for sector (0, 0, 1, 1), 256 bytes at most
    bool note;
    Miss miss;  // the limit where it decided, else the lookup's own cause
};

constexpr uint32_t POSITION_END = 0x80000000u;

// Sector records laid out one after another, as a track's are.
Bytes RecordBytes(const Track& records)
{
    DiskImage disk;
    disk.SetTrack(0, records);
    const Bytes built = disk.Build();
    return Bytes(built.begin() + 688, built.end());
}

Bytes Cut(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

const AddressLimitCase ADDRESS_LIMIT_CASES[] = {
    // Regression: the data of a track's last record by its count ran past
    // the limit, and the miss got the note, though the scan ends there.
    {"TheLastRecordsDataRunsPastTheLimit", POSITION_END - 1000,
     [] { return RecordBytes({Record(0, 0, 9, 1, 1, Bytes(65535, 0xAA))}); }, 0, false, Miss::SECTOR_NOT_ON_TRACK},
    // Regression: a file of 2,147,483,548 bytes, which has no byte past the
    // limit, got the note when a record's data seemed to lead past it.
    {"TheFileEndsBeforeTheLimit", POSITION_END - 1000,
     [] { return Cut(RecordBytes({Record(0, 0, 9, 1, 16, Bytes(65535, 0xAA))}), 900); }, 0, false,
     Miss::FILE_ENDS_IN_TRACK},
    // The same record in a file that goes on past the limit: the next
    // header lies beyond it.
    {"TheNextHeaderLiesPastTheLimit", POSITION_END - 1000,
     [] { return RecordBytes({Record(0, 0, 9, 1, 16, Bytes(65535, 0xAA)), Record(0, 0, 1, 1, 16, Bytes(256, 1))}); },
     0, true, Miss::PAST_ADDRESS_LIMIT},
    // Regression: a sector whose last byte lies at position 2^31 - 1, the
    // last that the reader holds, was cut short with the note.
    {"ASectorEndsAtTheLastAddressableByte", POSITION_END - 272,
     [] { return RecordBytes({Record(0, 0, 1, 1, 16, Bytes(256, 0x5A)), Record(0, 0, 2, 1, 16, Bytes(256, 1))}); },
     256, false, Miss::NONE},
    // A sector whose data runs past the limit is cut there.
    {"ASectorRunsPastTheLimit", POSITION_END - 200,
     [] { return RecordBytes({Record(0, 0, 1, 1, 16, Bytes(256, 0x5A))}); }, 184, true, Miss::PAST_ADDRESS_LIMIT},
    // The same sector in a file of exactly 2^31 bytes, which ends where the
    // limit lies: the file, not the limit, cut it short.
    {"ASectorRunsToTheEndOfAFileOfTwoGigabytes", POSITION_END - 200,
     [] { return Cut(RecordBytes({Record(0, 0, 1, 1, 16, Bytes(256, 0x5A))}), 200); }, 184, false, Miss::FILE_ENDS_IN_SECTOR},
    // A header whose last byte is 2^31 - 1 is read like any other: here it
    // is the last by its count, and the scan ends there of itself.
    {"AHeaderEndsAtTheLastAddressableByte", POSITION_END - 16 - 272,
     [] { return RecordBytes({Record(0, 0, 9, 1, 2, Bytes(256, 0xAA)), Record(0, 0, 8, 1, 2, {})}); }, 0, false,
     Miss::SECTOR_NOT_ON_TRACK},
    // The next header would end at position 2^31, the first past the
    // limit: the note stands when the file holds that byte, in a file of
    // 2^31 + 1 bytes, and not in one of 2^31 bytes.
    {"AHeaderNeedsTheFirstBytePastTheLimitAndTheFileHoldsIt", POSITION_END - 15 - 116,
     [] { return Cut(RecordBytes({Record(0, 0, 9, 1, 16, Bytes(100, 0xAA)), Record(0, 0, 1, 1, 16, {})}), 116 + 16); },
     0, true, Miss::PAST_ADDRESS_LIMIT},
    {"AHeaderNeedsTheFirstBytePastTheLimitAndTheFileEndsBeforeIt", POSITION_END - 15 - 116,
     [] { return Cut(RecordBytes({Record(0, 0, 9, 1, 16, Bytes(100, 0xAA)), Record(0, 0, 1, 1, 16, {})}), 116 + 15); },
     0, false, Miss::FILE_ENDS_IN_TRACK},
};

class AddressLimitTest : public ReaderTest, public ::testing::WithParamInterface<AddressLimitCase> {};

TEST_P(AddressLimitTest, IsNotedExactlyWhenItDecided)
{
    const AddressLimitCase& c = GetParam();
    DiskImage disk;
    disk.DiskSize(0x7FFFFFFF).TrackOffset(0, c.trackAt);
    ScratchDir dir;
    const fs::path path = dir / "image.d88";
    std::string why;
    if (!WriteSparseFile(path, disk.Build(), c.trackAt, c.trackBytes(), why)) {
        GTEST_SKIP() << "cannot make a sparse file here: " << why;
    }
    ASSERT_TRUE(reader.Open(path.string().c_str()));
    ASSERT_TRUE(reader.SelectDisk(0));
    uint8_t buffer[256];
    EXPECT_EQ(c.delivered, reader.ReadSector(0, 0, 0, 1, 1, buffer, 256));
    EXPECT_EQ(c.note, reader.StoppedAtAddressLimit());
    EXPECT_EQ(c.miss, reader.LastMiss());
    EXPECT_EQ(0, reader.GetReadError());
}

INSTANTIATE_TEST_SUITE_P(Layouts, AddressLimitTest, ::testing::ValuesIn(ADDRESS_LIMIT_CASES),
                         [](const ::testing::TestParamInfo<AddressLimitCase>& info) {
                             return std::string(info.param.name);
                         });

// A second disk whose header stands 256 bytes below position 2^31 and
// whose track 0 starts right behind that header, past the limit. The file
// ends `heldOfTheHeader` bytes into the track's first record header: the
// limit decided only when the file holds that whole header.
struct TrackPastTheLimitCase {
    const char* name;
    size_t heldOfTheHeader;
    bool note;
};

const TrackPastTheLimitCase TRACK_PAST_THE_LIMIT_CASES[] = {
    {"TheFileEndsWhereTheTrackStarts", 0, false},
    {"TheFileEndsOneByteShortOfTheHeader", 15, false},
    {"TheFileHoldsTheWholeHeader", 16, true},
};

class TrackPastTheLimitTest : public ReaderTest, public ::testing::WithParamInterface<TrackPastTheLimitCase> {};

TEST_P(TrackPastTheLimitTest, IsNotedOnlyWhenTheFileHoldsTheFirstHeader)
{
    constexpr uint32_t SECOND_DISK_AT = POSITION_END - 256;
    const Bytes second = DiskImage().TrackOffset(0, 688).DiskSize(0x7FFFFFFF).Build();
    const Bytes record = RecordBytes({Record(0, 0, 1, 1, 16, Bytes(256, 0x5A))});
    Bytes tail = second;
    tail.insert(tail.end(), record.begin(), record.begin() + static_cast<long>(GetParam().heldOfTheHeader));

    ScratchDir dir;
    const fs::path path = dir / "image.d88";
    std::string why;
    if (!WriteSparseFile(path, StandardDisk(1).DiskSize(SECOND_DISK_AT).Build(), SECOND_DISK_AT, tail, why)) {
        GTEST_SKIP() << "cannot make a sparse file here: " << why;
    }
    ASSERT_TRUE(reader.Open(path.string().c_str()));
    ASSERT_TRUE(reader.SelectDisk(1));
    uint8_t buffer[256];
    // Where the limit did not decide, the file ends before the track.
    const Miss miss = GetParam().note ? Miss::PAST_ADDRESS_LIMIT : Miss::FILE_ENDS_BEFORE_TRACK;
    EXPECT_EQ(0, reader.ReadSector(0, 0, 0, 1, 1, buffer, 256));
    EXPECT_EQ(GetParam().note, reader.StoppedAtAddressLimit());
    EXPECT_EQ(miss, reader.LastMiss());
    EXPECT_EQ(0, reader.ReadTrackIds(0, buffer, 256));
    EXPECT_EQ(GetParam().note, reader.StoppedAtAddressLimit());
    EXPECT_EQ(miss, reader.LastMiss());
    EXPECT_EQ(0, reader.GetReadError());
}

INSTANTIATE_TEST_SUITE_P(Ends, TrackPastTheLimitTest, ::testing::ValuesIn(TRACK_PAST_THE_LIMIT_CASES),
                         [](const ::testing::TestParamInfo<TrackPastTheLimitCase>& info) {
                             return std::string(info.param.name);
                         });

// A listing that needs a header past the limit, in a file that holds it,
// is noted as a lookup is.
TEST_F(ReadErrorTest, AListingPastTheLimitIsNotedAsALookupIs)
{
    DiskImage disk;
    disk.DiskSize(0x7FFFFFFF).TrackOffset(0, POSITION_END - 1000);
    ScratchDir dir;
    const fs::path path = dir / "image.d88";
    std::string why;
    const Bytes track0 =
        RecordBytes({Record(0, 0, 9, 1, 16, Bytes(65535, 0xAA)), Record(0, 0, 1, 1, 16, Bytes(256, 1))});
    if (!WriteSparseFile(path, disk.Build(), POSITION_END - 1000, track0, why)) {
        GTEST_SKIP() << "cannot make a sparse file here: " << why;
    }
    ASSERT_TRUE(reader.Open(path.string().c_str()));
    ASSERT_TRUE(reader.SelectDisk(0));
    uint8_t buffer[256];
    EXPECT_EQ(4, reader.ReadTrackIds(0, buffer, 256));
    EXPECT_TRUE(reader.StoppedAtAddressLimit());
    int32_t records = 0;
    EXPECT_EQ(4, reader.ReadTrackIds(0, buffer, 256, records));
    EXPECT_EQ(1, records);
    EXPECT_TRUE(reader.StoppedAtAddressLimit());
    EXPECT_EQ(0, reader.GetReadError());
}

// An image whose track 0 lies 200 bytes below the limit with a sector that
// runs past it, and whose track 1 is a standard one: a lookup of sector
// (0, 0, 1, 1) stops at the limit with 184 bytes.
class NoteClearingTest : public ReadErrorTest {
protected:
    void SetUp() override
    {
        DiskImage disk;
        disk.SetTrack(1, StandardTrack(1)).DiskSize(0x7FFFFFFF).TrackOffset(0, POSITION_END - 200);
        const fs::path path = m_dir / "image.d88";
        std::string why;
        const Bytes track0 = RecordBytes({Record(0, 0, 1, 1, 16, Bytes(256, 0x5A))});
        if (!WriteSparseFile(path, disk.Build(), POSITION_END - 200, track0, why)) {
            GTEST_SKIP() << "cannot make a sparse file here: " << why;
        }
        ASSERT_TRUE(reader.Open(path.string().c_str()));
        ASSERT_TRUE(reader.SelectDisk(0));
    }

    void StopAtTheLimit()
    {
        ASSERT_EQ(184, reader.ReadSector(0, 0, 0, 1, 1, buffer, 256));
        ASSERT_TRUE(reader.StoppedAtAddressLimit());
        ASSERT_EQ(Miss::PAST_ADDRESS_LIMIT, reader.LastMiss());
    }

    uint8_t buffer[256] = {};

private:
    ScratchDir m_dir;
};

// Each listing tells about itself alone: the note that a lookup left does
// not outlive the next listing, which here meets no limit.
TEST_F(NoteClearingTest, AListingClearsTheNoteThatALookupLeft)
{
    StopAtTheLimit();
    EXPECT_EQ(64, reader.ReadTrackIds(1, buffer, 64));
    EXPECT_FALSE(reader.StoppedAtAddressLimit());
    EXPECT_EQ(Miss::NONE, reader.LastMiss());
}

// Regression: a run that read nothing (a length of 0, a size code outside
// 0 to 23) kept the note of the lookup before it, as only ReadSector
// cleared it. ReadSectors now clears both notes before anything else.
TEST_F(NoteClearingTest, ARunOfNothingClearsTheNoteThatALookupLeft)
{
    for (const int32_t n : {1, 24}) {
        SCOPED_TRACE(n);
        StopAtTheLimit();
        EXPECT_EQ(0, reader.ReadSectors(1, 0, 1, 1, n, buffer, n == 1 ? 0 : 256));
        EXPECT_FALSE(reader.StoppedAtAddressLimit());
        EXPECT_EQ(Miss::NONE, reader.LastMiss());
    }
}

#endif

// Regression: a track at offset 0x7FFFFFF8 of a small file got the note,
// though the file ends long before the limit.
TEST_F(ReadErrorTest, ATrackNearTheLimitOfASmallFileIsAnOrdinaryMiss)
{
    DiskImage disk = StandardDisk(80);
    disk.DiskSize(0x7FFFFFFF).TrackOffset(12, 0x7FFFFFF8);
    OpenDisk(disk.Build());
    uint8_t buffer[256];
    EXPECT_EQ(0, reader.ReadSector(12, 6, 0, 1, 1, buffer, 256));
    EXPECT_FALSE(reader.StoppedAtAddressLimit());
    EXPECT_EQ(Miss::FILE_ENDS_BEFORE_TRACK, reader.LastMiss());
}

}  // namespace
}  // namespace d88test
