// SPDX-License-Identifier: BSD-2-Clause
// Finding one sector by its ID within a track.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/model/ByteMatch.h"
#include "tests/model/CaseNames.h"
#include "tests/harness/ReaderFixture.h"

namespace d88test {
namespace {

constexpr int TRACK = 5;  // every lookup case files its records under track index 5

struct Id {
    int32_t c, h, r, n;
};

struct LookupCase {
    const char* what;
    Track records;
    Id sought;
    int32_t maxLength;
    Bytes expected;  // the bytes placed in the buffer; the result is their count
};

// A record of sector count `count` whose data is `size` bytes of `fill`.
SectorRecord Sector(uint8_t c, uint8_t h, uint8_t r, uint8_t n, uint16_t count, size_t size, uint8_t fill)
{
    return Record(c, h, r, n, count, Filled(size, fill));
}

std::vector<LookupCase> LookupCases()
{
    std::vector<LookupCase> cases = {
        {"the only record", {Sector(2, 1, 1, 1, 1, 256, 0x11)}, {2, 1, 1, 1}, 256, Filled(256, 0x11)},
        {"the first of two records with the same ID",
         {Sector(2, 1, 7, 1, 2, 256, 0x11), Sector(2, 1, 7, 1, 2, 256, 0x22)}, {2, 1, 7, 1}, 256,
         Filled(256, 0x11)},
        {"C and H need not match the track index",
         {Sector(2, 1, 1, 1, 2, 256, 0x11), Sector(40, 0, 1, 1, 2, 256, 0x22)}, {40, 0, 1, 1}, 256,
         Filled(256, 0x22)},
        {"N is part of the ID", {Sector(2, 1, 1, 2, 1, 256, 0x11)}, {2, 1, 1, 1}, 256, {}},
        {"the last record by its count can match",
         {Sector(2, 1, 1, 1, 3, 256, 0x11), Sector(2, 1, 2, 1, 3, 256, 0x22), Sector(2, 1, 3, 1, 3, 256, 0x33)},
         {2, 1, 3, 1}, 256, Filled(256, 0x33)},
        {"records behind the last one by count are not searched",
         {Sector(2, 1, 1, 1, 2, 256, 0x11), Sector(2, 1, 2, 1, 2, 256, 0x22), Sector(2, 1, 3, 1, 2, 256, 0x33)},
         {2, 1, 3, 1}, 256, {}},
        {"each record's own count ends the scan",
         {Sector(2, 1, 1, 1, 1, 256, 0x11), Sector(2, 1, 2, 1, 16, 256, 0x22)}, {2, 1, 2, 1}, 256, {}},
        {"a record of count 0 ends the scan before a later match",
         {Sector(2, 1, 1, 1, 0, 256, 0x11), Sector(2, 1, 2, 1, 2, 256, 0x22)}, {2, 1, 2, 1}, 256, {}},
        {"a record of count 0 is not found even with the ID sought",
         {Sector(2, 1, 1, 1, 0, 256, 0x11)}, {2, 1, 1, 1}, 256, {}},
        {"more data than asked for gives maxLength bytes",
         {Sector(2, 1, 1, 1, 1, 512, 0x11)}, {2, 1, 1, 1}, 256, Filled(256, 0x11)},
        {"less data than asked for gives the data size",
         {Sector(2, 1, 1, 1, 1, 100, 0x11)}, {2, 1, 1, 1}, 256, Filled(100, 0x11)},
        {"the data size, not N, sets the length",
         {Sector(2, 1, 1, 1, 1, 128, 0x11)}, {2, 1, 1, 1}, 256, Filled(128, 0x11)},
        {"a matching record without data is as good as none",
         {Sector(2, 1, 1, 1, 1, 0, 0x11)}, {2, 1, 1, 1}, 256, {}},
        {"records are stepped by their data size",
         {Sector(2, 1, 1, 1, 4, 0, 0), Sector(2, 1, 2, 1, 4, 1, 0x22), Sector(2, 1, 3, 1, 4, 10, 0x22),
          Sector(2, 1, 4, 1, 4, 256, 0x33)},
         {2, 1, 4, 1}, 256, Filled(256, 0x33)},
        {"a long record is skipped whole",
         {Sector(2, 1, 1, 3, 2, 5000, 0x11), Sector(2, 1, 2, 1, 2, 256, 0x22)}, {2, 1, 2, 1}, 256,
         Filled(256, 0x22)},
        // The first two reads ahead hold 1024 bytes, one short of the end
        // of the second record: it must not be passed in place. Passed, it
        // leaves the block one byte behind the scan, and the next read
        // ahead writes that record's last byte (1, which reads as true)
        // in front of the block.
        {"a record one byte longer than the bytes held is not passed in place",
         {Sector(2, 1, 9, 1, 3, 497, 0x11), Sector(2, 1, 10, 1, 3, 496, 0x01), Sector(2, 1, 1, 1, 3, 256, 0x33)},
         {2, 1, 1, 1}, 256, Filled(256, 0x33)},
        {"maxLength 0 reads nothing", {Sector(2, 1, 1, 1, 1, 256, 0x11)}, {2, 1, 1, 1}, 0, {}},
        {"maxLength below 0 reads nothing", {Sector(2, 1, 1, 1, 1, 256, 0x11)}, {2, 1, 1, 1}, -1, {}},
        {"an ID value above 255 never matches",
         {Sector(0, 1, 1, 1, 1, 256, 0x11)}, {256, 1, 1, 1}, 256, {}},
        {"a negative ID value never matches",
         {Sector(0xFF, 1, 1, 1, 1, 256, 0x11)}, {-1, 1, 1, 1}, 256, {}},
        {"byte values of 128 and more compare unsigned",
         {Sector(0x80, 0xFF, 0xF0, 0x81, 1, 16, 0x11)}, {0x80, 0xFF, 0xF0, 0x81}, 256, Filled(16, 0x11)},
    };
    // A record whose stored data size lies: it claims 0 bytes, so the next
    // header is read from its data, which here is a well-formed record.
    SectorRecord liar = Sector(2, 1, 1, 1, 2, 0, 0);
    const Bytes inner = {
        2, 1, 9, 1,              // C, H, R, N
        2, 0,                    // sector count 2
        0, 0, 0, 0, 0, 0, 0, 0,  // unused
        4, 0,                    // data size 4
        0xAB, 0xCD, 0xEF, 0x01,  // data
    };
    liar.data = inner;
    liar.storedDataSize = 0;
    cases.push_back({"a data size that lies moves the next header", {liar}, {2, 1, 9, 1}, 256,
                     Bytes{0xAB, 0xCD, 0xEF, 0x01}});
    return cases;
}

class SectorLookupTest : public ReaderTest {
protected:
    // Looks `id` up on `track` into a buffer of sentinel bytes, and checks
    // that nothing past the result was touched.
    Bytes Lookup(int32_t track, Id id, int32_t maxLength, int32_t& result)
    {
        Bytes buffer(1024, 0x5A);
        result = reader.ReadSector(track, id.c, id.h, id.r, id.n, buffer.data(), maxLength);
        const size_t count = result > 0 ? static_cast<size_t>(result) : 0;
        EXPECT_TRUE(UntouchedPast(buffer, count, 0x5A));
        return Bytes(buffer.begin(), buffer.begin() + static_cast<long>(count));
    }
};

class TrackScanTest : public SectorLookupTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(TrackScanTest, ScansTheTrackForTheWholeId)
{
    const LookupCase& testCase = GetParam();
    OpenDisk(DiskImage().SetTrack(TRACK, testCase.records).Build());
    int32_t result = 0;
    const Bytes got = Lookup(TRACK, testCase.sought, testCase.maxLength, result);
    EXPECT_EQ(static_cast<int32_t>(testCase.expected.size()), result);
    EXPECT_TRUE(BytesEqual(testCase.expected, got));
    // No track here comes near the last position that the reader holds.
    EXPECT_FALSE(reader.StoppedAtAddressLimit());
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackScanTest, ::testing::ValuesIn(LookupCases()), NameFromWhat());

struct GuardCase {
    const char* what;
    std::function<DiskImage()> disk;
    int32_t track;
    bool readable;
};

// Track 3 alone sits right behind the header, at offset 688.
DiskImage TrackThree() { return DiskImage().SetTrack(3, {Sector(1, 1, 1, 1, 1, 256, 0x33)}); }

std::vector<GuardCase> GuardCases()
{
    const auto trackThree = TrackThree;
    return {
        {"a track in the table", trackThree, 3, true},
        {"track index -1, below the table", trackThree, -1, false},
        {"track index 164, past the table", trackThree, 164, false},
        {"track offset 0 marks an absent track", trackThree, 4, false},
        // Offset 1 leads to the header's second byte, here made a record of
        // ID (1, 1, 1, 1) whose 256 data bytes are the header's next ones.
        {"track offset 1 is a track, not an absent one",
         [=] {
             const std::string record = {0, 1, 1, 1, 1, 1, 0};  // name byte 0, C, H, R, N, count 1
             return trackThree().Name(record).NameTerminator(1).TrackOffset(4, 1);  // data size 0x0100
         },
         4, true},
        {"an offset equal to the disk size passes", [=] { return trackThree().DiskSize(688); }, 3, true},
        {"an offset one past the disk size fails", [=] { return trackThree().DiskSize(687); }, 3, false},
        // Regression: an offset of 2^31 or more is negative and passed both
        // offset tests, seeking before the disk image. It is refused now.
        {"an offset with the top bit set",
         [=] { return trackThree().TrackOffset(3, 0x80000000u).DiskSize(0x7FFFFFFFu); }, 3, false},
        {"an offset of 0xFFFFFFFF", [=] { return trackThree().TrackOffset(3, 0xFFFFFFFFu); }, 3, false},
        {"an offset past the end of the file",
         [=] { return trackThree().TrackOffset(3, 0x7FFFFFFFu).DiskSize(0x7FFFFFFFu); }, 3, false},
    };
}

class TrackGuardTest : public SectorLookupTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(TrackGuardTest, UsesOnlyTracksThatTheTableAndDiskSizeAllow)
{
    OpenDisk(GetParam().disk().Build());
    int32_t result = 0;
    Lookup(GetParam().track, {1, 1, 1, 1}, 256, result);
    EXPECT_EQ(GetParam().readable ? 256 : 0, result);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackGuardTest, ::testing::ValuesIn(GuardCases()), NameFromWhat());

// Regression: a track offset of 2^31 or more is negative, passed the guard
// and sent the scan before the selected disk image, here into the disk in
// front of it. Such offsets are refused now.
TEST_F(SectorLookupTest, ANegativeOffsetCannotReachBackIntoAnEarlierDisk)
{
    const Bytes first = DiskImage().SetTrack(3, {Sector(1, 1, 1, 1, 1, 256, 0x11)}).Build();
    // From the second disk's start, the first disk's track 3 lies at
    // 688 - first.size(), a negative offset.
    const int64_t back = 688 - static_cast<int64_t>(first.size());
    const Bytes second = DiskImage().TrackOffset(3, static_cast<uint32_t>(back)).Build();
    OpenImage(Concat({first, second}));
    ASSERT_TRUE(reader.SelectDisk(1));
    int32_t result = 0;
    Lookup(3, {1, 1, 1, 1}, 256, result);
    EXPECT_EQ(0, result);
}

TEST_F(SectorLookupTest, AnOffsetEqualToTheDiskSizeReadsWhatFollowsTheImage)
{
    // The first disk claims to end where its track 3 begins; the track's
    // bytes then lie outside it, and they are read all the same.
    DiskImage first = DiskImage().SetTrack(3, {Sector(1, 1, 1, 1, 1, 256, 0x33)}).DiskSize(688);
    OpenDisk(first.Build());
    int32_t result = 0;
    EXPECT_TRUE(BytesEqual(Filled(256, 0x33), Lookup(3, {1, 1, 1, 1}, 256, result)));
}

// Track 3 of two 256-byte sectors, the first of data 0x11, the second 0x22,
// right behind the header; the file is cut at `length` bytes.
struct CutCase {
    const char* what;
    size_t length;
    int32_t firstResult, secondResult;
};

constexpr size_t SECOND_DATA = 688 + 16 + 256 + 16;  // where the second sector's data starts

const CutCase CUT_CASES[] = {
    {"no record header at all", 688, 0, 0},
    {"the first header cut short", 688 + 15, 0, 0},
    {"the first sector's data cut short", 688 + 16 + 100, 100, 0},
    {"the second header cut short", SECOND_DATA - 1, 256, 0},
    {"the second sector's data cut short", SECOND_DATA + 255, 256, 255},
    {"the whole image", SECOND_DATA + 256, 256, 256},
};

class TruncatedFileTest : public SectorLookupTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(TruncatedFileTest, TheFileEndingEarlyEndsTheScan)
{
    const Bytes image = DiskImage().SetTrack(3, {Sector(1, 1, 1, 1, 2, 256, 0x11),
                                                 Sector(1, 1, 2, 1, 2, 256, 0x22)}).Build();
    ASSERT_EQ(SECOND_DATA + 256, image.size());
    OpenDisk(Bytes(image.begin(), image.begin() + static_cast<long>(GetParam().length)));
    int32_t result = 0;
    Lookup(3, {1, 1, 1, 1}, 256, result);
    EXPECT_EQ(GetParam().firstResult, result);
    const Bytes second = Lookup(3, {1, 1, 2, 1}, 256, result);
    EXPECT_EQ(GetParam().secondResult, result);
    EXPECT_TRUE(BytesEqual(Filled(static_cast<size_t>(GetParam().secondResult), 0x22), second));
}

INSTANTIATE_TEST_SUITE_P(Lengths, TruncatedFileTest, ::testing::ValuesIn(CUT_CASES), NameFromWhat());

using Miss = D88File::Miss;

// Track 3 of two 256-byte sectors, R1 of data 0x11 and R2 of 0x22, right
// behind the header, as above: the image of most miss cases.
DiskImage TwoSectors()
{
    return DiskImage().SetTrack(3, {Sector(1, 1, 1, 1, 2, 256, 0x11), Sector(1, 1, 2, 1, 2, 256, 0x22)});
}

Bytes CutAt(const DiskImage& disk, size_t length)
{
    Bytes image = disk.Build();
    image.resize(length);
    return image;
}

// One lookup on an image built in code, and why it delivered less than it
// was asked for: a cut image tells itself from one that lacks the sector.
struct MissCase {
    const char* what;
    std::function<Bytes()> image;
    int32_t track;
    Id sought;
    int32_t maxLength;
    int32_t delivered;
    Miss miss;
};

std::vector<MissCase> MissCases()
{
    const auto whole = [] { return TwoSectors().Build(); };
    const auto cutAt = [](size_t length) { return [length] { return CutAt(TwoSectors(), length); }; };
    const auto withTrack = [](Track records) { return [records] { return DiskImage().SetTrack(3, records).Build(); }; };
    return {
        {"a sector delivered in full", whole, 3, {1, 1, 2, 1}, 256, 256, Miss::NONE},
        {"a track index below the table", whole, -1, {1, 1, 1, 1}, 256, 0, Miss::TRACK_UNUSABLE},
        {"a track index past the table", whole, 164, {1, 1, 1, 1}, 256, 0, Miss::TRACK_UNUSABLE},
        {"an offset past the disk size", [] { return TwoSectors().DiskSize(687).Build(); }, 3, {1, 1, 1, 1}, 256, 0,
         Miss::TRACK_UNUSABLE},
        {"an offset with the top bit set",
         [] { return TwoSectors().TrackOffset(3, 0x80000000u).DiskSize(0x7FFFFFFFu).Build(); }, 3, {1, 1, 1, 1}, 256,
         0, Miss::TRACK_UNUSABLE},
        {"track offset 0", whole, 4, {1, 1, 1, 1}, 256, 0, Miss::TRACK_NOT_IN_IMAGE},
        {"the file ends where the track starts", cutAt(688), 3, {1, 1, 1, 1}, 256, 0, Miss::FILE_ENDS_BEFORE_TRACK},
        {"the file ends inside the first header", cutAt(688 + 15), 3, {1, 1, 1, 1}, 256, 0,
         Miss::FILE_ENDS_BEFORE_TRACK},
        {"an offset within the disk size past the end of the file",
         [] { return TwoSectors().TrackOffset(3, 0x10000).DiskSize(0x7FFFFFFFu).Build(); }, 3, {1, 1, 1, 1}, 256, 0,
         Miss::FILE_ENDS_BEFORE_TRACK},
        {"the file ends inside an earlier sector's data", cutAt(688 + 16 + 100), 3, {1, 1, 2, 1}, 256, 0,
         Miss::FILE_ENDS_IN_TRACK},
        {"the file ends inside the sector's header", cutAt(SECOND_DATA - 1), 3, {1, 1, 2, 1}, 256, 0,
         Miss::FILE_ENDS_IN_TRACK},
        {"the first record counts no sectors", withTrack({Sector(1, 1, 1, 1, 0, 256, 0x11)}), 3, {1, 1, 1, 1}, 256, 0,
         Miss::TRACK_EMPTY},
        {"a later record counts no sectors",
         withTrack({Sector(1, 1, 1, 1, 3, 256, 0x11), Sector(1, 1, 2, 1, 0, 256, 0x22), Sector(1, 1, 3, 1, 3, 256, 0)}),
         3, {1, 1, 3, 1}, 256, 0, Miss::SECTOR_NOT_ON_TRACK},
        {"no record carries the ID", whole, 3, {1, 1, 9, 1}, 256, 0, Miss::SECTOR_NOT_ON_TRACK},
        {"records behind the last by count are not the track's", withTrack({Sector(1, 1, 1, 1, 1, 256, 0x11),
                                                                            Sector(1, 1, 2, 1, 1, 256, 0x22)}),
         3, {1, 1, 2, 1}, 256, 0, Miss::SECTOR_NOT_ON_TRACK},
        {"an ID value above 255", whole, 3, {257, 1, 1, 1}, 256, 0, Miss::SECTOR_NOT_ON_TRACK},
        {"a sector of 100 bytes", withTrack({Sector(1, 1, 1, 1, 1, 100, 0x11)}), 3, {1, 1, 1, 1}, 256, 100,
         Miss::SECTOR_DATA_SHORT},
        {"a sector without data", withTrack({Sector(1, 1, 1, 1, 1, 0, 0x11)}), 3, {1, 1, 1, 1}, 256, 0,
         Miss::SECTOR_DATA_SHORT},
        {"the file ends inside the sector's data", cutAt(SECOND_DATA + 255), 3, {1, 1, 2, 1}, 256, 255,
         Miss::FILE_ENDS_IN_SECTOR},
        {"the file ends inside data longer than asked for", cutAt(688 + 16 + 100), 3, {1, 1, 1, 1}, 128, 100,
         Miss::FILE_ENDS_IN_SECTOR},
        {"maxLength 0 of a sector on the track", whole, 3, {1, 1, 1, 1}, 0, 0, Miss::NONE},
        {"maxLength 0 of a sector not on the track", whole, 3, {1, 1, 9, 1}, 0, 0, Miss::SECTOR_NOT_ON_TRACK},
        {"maxLength below 0 looks for nothing", whole, 4, {1, 1, 1, 1}, -1, 0, Miss::NONE},
    };
}

class MissTest : public SectorLookupTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissTest, TellsWhyTheLookupDeliveredLess)
{
    const MissCase& c = GetParam();
    OpenDisk(c.image());
    int32_t result = 0;
    // A miss of another kind first: every lookup tells about itself alone.
    Lookup(c.miss == Miss::TRACK_UNUSABLE ? 4 : 164, {1, 1, 1, 1}, 256, result);
    ASSERT_NE(c.miss, reader.LastMiss());
    Lookup(c.track, c.sought, c.maxLength, result);
    EXPECT_EQ(c.delivered, result);
    EXPECT_EQ(c.miss, reader.LastMiss());
    EXPECT_EQ(0, reader.GetReadError());
    EXPECT_FALSE(reader.StoppedAtAddressLimit());
}

INSTANTIATE_TEST_SUITE_P(Causes, MissTest, ::testing::ValuesIn(MissCases()), NameFromWhat());

// The note belongs to the last lookup: a selection keeps it, as it keeps
// the note of the address limit, and an Open, closing too, clears it. With
// no disk selected every track is one that cannot be used, whatever its
// stale offset.
TEST_F(SectorLookupTest, TheMissOutlivesASelectionAndNotAnOpen)
{
    ImageFile file(TwoSectors().Build());
    ASSERT_TRUE(reader.Open(file.Path().c_str()));
    EXPECT_EQ(Miss::NONE, reader.LastMiss()) << "a new object";
    ASSERT_TRUE(reader.SelectDisk(0));
    uint8_t buffer[256];
    ASSERT_EQ(0, reader.ReadSector(3, 1, 1, 9, 1, buffer, 256));
    ASSERT_EQ(Miss::SECTOR_NOT_ON_TRACK, reader.LastMiss());
    ASSERT_TRUE(reader.SelectDisk(0));
    EXPECT_EQ(Miss::SECTOR_NOT_ON_TRACK, reader.LastMiss()) << "a selection";
    ASSERT_FALSE(reader.SelectDisk(1));
    EXPECT_EQ(Miss::SECTOR_NOT_ON_TRACK, reader.LastMiss()) << "a failed selection";
    EXPECT_EQ(0, reader.ReadSector(4, 1, 1, 1, 1, buffer, 256));
    EXPECT_EQ(Miss::TRACK_UNUSABLE, reader.LastMiss()) << "no disk selected";

    ASSERT_TRUE(reader.Open(file.Path().c_str()));
    EXPECT_EQ(Miss::NONE, reader.LastMiss()) << "an Open";
    EXPECT_EQ(0, reader.ReadSector(3, 1, 1, 1, 1, buffer, 256));
    EXPECT_EQ(Miss::TRACK_UNUSABLE, reader.LastMiss()) << "opened, with no disk selected";
    ASSERT_TRUE(reader.Open(nullptr));
    EXPECT_EQ(Miss::NONE, reader.LastMiss()) << "closing";
    EXPECT_EQ(0, reader.ReadSector(3, 1, 1, 1, 1, buffer, 256));
    EXPECT_EQ(Miss::TRACK_UNUSABLE, reader.LastMiss()) << "closed";
}

class NullBufferTest : public ReaderTest {};

// Cause: a lookup asked for 0 bytes with no buffer copied them with
// memcpy(nullptr, ..., 0), which the C library does not allow. Fix: no
// copy is made for no bytes, and a null buffer counts as one of 0 bytes.
TEST_F(NullBufferTest, ANullBufferGetsNothingAndIsNeverWrittenTo)
{
    DiskImage disk;
    disk.SetTrack(12, StandardTrack(12));
    OpenDisk(disk.Build());
    EXPECT_EQ(0, reader.ReadSector(12, 6, 0, 1, 1, nullptr, 0));
    EXPECT_EQ(0, reader.ReadSector(12, 6, 0, 1, 1, nullptr, 256));
    EXPECT_EQ(0, reader.ReadTrackIds(12, nullptr, 0));
    EXPECT_EQ(0, reader.ReadTrackIds(12, nullptr, 64));
    EXPECT_EQ(0, reader.ReadSectors(12, 6, 0, 1, 1, nullptr, 512));
    // The reader is as good as before.
    uint8_t sector[256];
    EXPECT_EQ(256, reader.ReadSector(12, 6, 0, 1, 1, sector, 256));
}

}  // namespace
}  // namespace d88test
