// SPDX-License-Identifier: BSD-2-Clause
// Listing the sector IDs of a track.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "tests/model/ByteMatch.h"
#include "tests/model/CaseNames.h"
#include "tests/harness/ReaderFixture.h"

namespace d88test {
namespace {

using Miss = D88File::Miss;

class TrackIdsTest : public ReaderTest {
protected:
    // Lists track 7 into a buffer of `length` bytes followed by sentinels;
    // returns the listed bytes and checks that nothing after them changed.
    Bytes List(int32_t length, int32_t& result)
    {
        Bytes buffer(static_cast<size_t>(length) + 64, 0x5A);
        result = reader.ReadTrackIds(7, buffer.data(), length);
        const size_t count = result > 0 ? static_cast<size_t>(result) : 0;
        EXPECT_TRUE(UntouchedPast(buffer, count, 0x5A));
        return Bytes(buffer.begin(), buffer.begin() + static_cast<long>(count));
    }
    // The same through the call that also counts the track's records.
    Bytes ListCounting(int32_t length, int32_t& result, int32_t& records)
    {
        Bytes buffer(static_cast<size_t>(length) + 64, 0x5A);
        records = -1;
        result = reader.ReadTrackIds(7, buffer.data(), length, records);
        const size_t count = result > 0 ? static_cast<size_t>(result) : 0;
        EXPECT_TRUE(UntouchedPast(buffer, count, 0x5A));
        return Bytes(buffer.begin(), buffer.begin() + static_cast<long>(count));
    }
};

// The IDs of records r = 1..count, stored in the order given by `order`.
Track Shuffled(const std::vector<uint8_t>& order)
{
    Track track;
    for (uint8_t r : order) {
        track.push_back(Record(3, 1, r, 1, static_cast<uint16_t>(order.size()), Filled(256, r)));
    }
    return track;
}

Bytes Ids(const std::vector<uint8_t>& order)
{
    Bytes ids;
    for (uint8_t r : order) {
        ids.insert(ids.end(), {3, 1, r, 1});
    }
    return ids;
}

TEST_F(TrackIdsTest, ListsEveryRecordInStoredOrder)
{
    const std::vector<uint8_t> order = {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8, 16};
    OpenDisk(DiskImage().SetTrack(7, Shuffled(order)).Build());
    int32_t result = 0;
    EXPECT_TRUE(BytesEqual(Ids(order), List(64, result)));
    EXPECT_EQ(64, result);
    EXPECT_TRUE(BytesEqual(Ids(order), List(1000, result))) << "a larger buffer changes nothing";
}

struct FitCase {
    const char* what;
    int32_t length;   // the buffer's size in bytes
    int32_t entries;  // the IDs that fit whole
};

const FitCase FIT_CASES[] = {
    {"no room", 0, 0},           {"room for less than one ID", 3, 0}, {"room for one ID", 4, 1},
    {"room for two and a half", 10, 2}, {"one byte short of four", 15, 3}, {"room for all four", 16, 4},
};

class FittingIdsTest : public TrackIdsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FittingIdsTest, ListsOnlyWholeEntriesThatFit)
{
    const std::vector<uint8_t> order = {1, 2, 3, 4};
    OpenDisk(DiskImage().SetTrack(7, Shuffled(order)).Build());
    int32_t result = 0;
    const Bytes listed = List(GetParam().length, result);
    EXPECT_EQ(GetParam().entries * 4, result);
    EXPECT_EQ(Miss::NONE, reader.LastMiss()) << "a full buffer is no miss";
    const Bytes all = Ids(order);
    EXPECT_TRUE(BytesEqual(Bytes(all.begin(), all.begin() + GetParam().entries * 4), listed));
}

INSTANTIATE_TEST_SUITE_P(Buffers, FittingIdsTest, ::testing::ValuesIn(FIT_CASES), NameFromWhat());

TEST_F(TrackIdsTest, ANegativeLengthListsNothing)
{
    OpenDisk(DiskImage().SetTrack(7, Shuffled({1, 2, 3, 4})).Build());
    EXPECT_EQ(0, reader.ReadTrackIds(7, nullptr, -1));
}

TEST_F(TrackIdsTest, ARecordOfCountZeroIsListedAndTheListingGoesOn)
{
    // A count of 0 can never equal a record number plus one, so the listing
    // reads on: here into a second and third record, the third of which
    // ends the listing by its count.
    Track track = {Record(1, 0, 1, 1, 0, Filled(8, 0)), Record(1, 0, 2, 1, 0, {}),
                   Record(1, 0, 3, 1, 3, Filled(4, 0)), Record(1, 0, 4, 1, 4, {})};
    OpenDisk(DiskImage().SetTrack(7, track).Build());
    int32_t result = 0;
    EXPECT_TRUE(BytesEqual(Bytes({1, 0, 1, 1, 1, 0, 2, 1, 1, 0, 3, 1}), List(64, result)));
}

TEST_F(TrackIdsTest, StopsAtTheEndOfTheFileAndOnUnusableTracks)
{
    const Bytes image = DiskImage().SetTrack(7, Shuffled({1, 2, 3})).Build();
    // Cut inside the third record's header: two entries.
    OpenDisk(Bytes(image.begin(), image.begin() + 688 + 2 * 272 + 15));
    int32_t result = 0;
    EXPECT_TRUE(BytesEqual(Ids({1, 2}), List(64, result)));

    Bytes buffer(64, 0);
    EXPECT_EQ(0, reader.ReadTrackIds(6, buffer.data(), 64)) << "absent track";
    EXPECT_EQ(0, reader.ReadTrackIds(-1, buffer.data(), 64));
    EXPECT_EQ(0, reader.ReadTrackIds(164, buffer.data(), 64));
}

// Regression guard for the table's bounds: the reader's own fields lie on
// either side of the track table, here the selected disk's start, 688, and
// its media type, 0x20. Taken as track offsets, both would lead to records
// of the second disk.
TEST_F(TrackIdsTest, TracksOutsideTheTableAreRefusedWhateverLiesBesideIt)
{
    OpenImage(Concat({DiskImage().Name("first").Build(), StandardDisk(2).MediaType(0x20).Build()}));
    ASSERT_TRUE(reader.SelectDisk(1));
    ASSERT_EQ(0x20, reader.GetMediaType());
    for (const int32_t track : {-1, 164}) {
        SCOPED_TRACE(track);
        Bytes buffer(64, 0x5A);
        EXPECT_EQ(0, reader.ReadTrackIds(track, buffer.data(), 64));
        EXPECT_TRUE(UntouchedPast(buffer, 0, 0x5A));
        EXPECT_EQ(0, reader.ReadSector(track, 0, 0, 1, 1, buffer.data(), 64));
        EXPECT_TRUE(UntouchedPast(buffer, 0, 0x5A));
    }
    Bytes listed(64);
    EXPECT_EQ(64, reader.ReadTrackIds(0, listed.data(), 64)) << "the disk's own tracks are listed";
}

// Track 7 of three 256-byte records, the last of which ends the listing by
// its count, right behind the header; the file is cut at `length` bytes.
struct CutCase {
    const char* what;
    size_t length;
    std::vector<uint8_t> listed;  // R of the IDs listed
    Miss miss;                    // why the listing ended before the track's last record
};

constexpr size_t RECORD = 16 + 256;

const CutCase CUT_CASES[] = {
    {"no record header at all", 688, {}, Miss::FILE_ENDS_BEFORE_TRACK},
    {"the first header one byte short", 688 + 15, {}, Miss::FILE_ENDS_BEFORE_TRACK},
    {"the file ends right after the first header", 688 + 16, {1}, Miss::FILE_ENDS_IN_TRACK},
    {"the second header one byte short", 688 + RECORD + 15, {1}, Miss::FILE_ENDS_IN_TRACK},
    {"the file ends right after the second header", 688 + RECORD + 16, {1, 2}, Miss::FILE_ENDS_IN_TRACK},
    // The last record's data is not needed: the listing is whole.
    {"the file ends right after the last header by count", 688 + 2 * RECORD + 16, {1, 2, 3}, Miss::NONE},
};

class TruncatedTrackIdsTest : public TrackIdsTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(TruncatedTrackIdsTest, ListsEveryHeaderThatTheFileHoldsWhole)
{
    const Bytes image = DiskImage().SetTrack(7, Shuffled({1, 2, 3})).Build();
    OpenDisk(Bytes(image.begin(), image.begin() + static_cast<long>(GetParam().length)));
    int32_t result = 0;
    EXPECT_TRUE(BytesEqual(Ids(GetParam().listed), List(64, result)));
    EXPECT_EQ(GetParam().miss, reader.LastMiss());
    EXPECT_EQ(0, reader.GetReadError());
}

INSTANTIATE_TEST_SUITE_P(Lengths, TruncatedTrackIdsTest, ::testing::ValuesIn(CUT_CASES), NameFromWhat());

// The count of a track's records, for a caller that must know whether its
// list was cut short.
TEST_F(TrackIdsTest, CountsEveryRecordWhenTheBufferTakesFewer)
{
    const std::vector<uint8_t> order = {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8, 16};
    OpenDisk(DiskImage().SetTrack(7, Shuffled(order)).Build());
    int32_t result = 0;
    int32_t records = 0;
    EXPECT_TRUE(BytesEqual(Ids({1, 9, 2}), ListCounting(14, result, records)));
    EXPECT_EQ(12, result);
    EXPECT_EQ(16, records) << "the records that did not fit are counted too";
    EXPECT_TRUE(BytesEqual(Ids(order), ListCounting(1000, result, records)));
    EXPECT_EQ(64, result);
    EXPECT_EQ(16, records);
}

TEST_F(TrackIdsTest, CountingListsWhatTheShorterCallLists)
{
    const std::vector<uint8_t> order = {1, 2, 3, 4};
    OpenDisk(DiskImage().SetTrack(7, Shuffled(order)).Build());
    for (const FitCase& c : FIT_CASES) {
        SCOPED_TRACE(c.what);
        int32_t listed = 0;
        int32_t counted = 0;
        int32_t records = 0;
        EXPECT_TRUE(BytesEqual(List(c.length, listed), ListCounting(c.length, counted, records)));
        EXPECT_EQ(listed, counted);
        EXPECT_EQ(4, records);
    }
}

TEST_F(TrackIdsTest, ANullBufferOnlyCounts)
{
    OpenDisk(DiskImage().SetTrack(7, Shuffled({1, 2, 3, 4, 5})).Build());
    int32_t records = -1;
    EXPECT_EQ(0, reader.ReadTrackIds(7, nullptr, 64, records));
    EXPECT_EQ(5, records);
    records = -1;
    EXPECT_EQ(0, reader.ReadTrackIds(7, nullptr, -1, records));
    EXPECT_EQ(5, records) << "a negative length lists nothing and still counts";
}

TEST_F(TrackIdsTest, ATrackThatCannotBeUsedCountsNoRecord)
{
    OpenDisk(DiskImage().SetTrack(7, Shuffled({1, 2, 3})).Build());
    Bytes buffer(64, 0);
    const std::pair<int32_t, Miss> tracks[] = {
        {6, Miss::TRACK_NOT_IN_IMAGE}, {-1, Miss::TRACK_UNUSABLE}, {164, Miss::TRACK_UNUSABLE}};
    for (const auto& track : tracks) {
        SCOPED_TRACE(track.first);
        int32_t records = -1;
        EXPECT_EQ(0, reader.ReadTrackIds(track.first, buffer.data(), 64, records));
        EXPECT_EQ(0, records);
        EXPECT_EQ(track.second, reader.LastMiss());
    }
    const auto closed = std::make_unique<D88File>();
    int32_t records = -1;
    EXPECT_EQ(0, closed->ReadTrackIds(0, buffer.data(), 64, records)) << "no file open";
    EXPECT_EQ(0, records);
    EXPECT_EQ(Miss::TRACK_UNUSABLE, closed->LastMiss());
}

TEST_F(TrackIdsTest, ARecordOfCountZeroIsCountedAndTheCountGoesOn)
{
    Track track = {Record(1, 0, 1, 1, 0, Filled(8, 0)), Record(1, 0, 2, 1, 0, {}),
                   Record(1, 0, 3, 1, 3, Filled(4, 0)), Record(1, 0, 4, 1, 4, {})};
    OpenDisk(DiskImage().SetTrack(7, track).Build());
    int32_t result = 0;
    int32_t records = 0;
    EXPECT_TRUE(BytesEqual(Bytes({1, 0, 1, 1}), ListCounting(4, result, records)));
    EXPECT_EQ(3, records) << "the third record ends the count by its own count";
}

class TruncatedTrackCountTest : public TrackIdsTest, public ::testing::WithParamInterface<CutCase> {};

// With room for one ID only, the count still reaches every header that
// the file holds whole, and the end of the file is no read error.
TEST_P(TruncatedTrackCountTest, CountsEveryHeaderThatTheFileHoldsWhole)
{
    const Bytes image = DiskImage().SetTrack(7, Shuffled({1, 2, 3})).Build();
    OpenDisk(Bytes(image.begin(), image.begin() + static_cast<long>(GetParam().length)));
    const std::vector<uint8_t>& listed = GetParam().listed;
    int32_t result = 0;
    int32_t records = -1;
    const Bytes first = ListCounting(4, result, records);
    EXPECT_TRUE(BytesEqual(Ids(listed.empty() ? listed : std::vector<uint8_t>{listed[0]}), first));
    EXPECT_EQ(static_cast<int32_t>(listed.size()), records);
    EXPECT_EQ(GetParam().miss, reader.LastMiss());
    EXPECT_EQ(0, reader.GetReadError());
}

INSTANTIATE_TEST_SUITE_P(Lengths, TruncatedTrackCountTest, ::testing::ValuesIn(CUT_CASES), NameFromWhat());

}  // namespace
}  // namespace d88test
