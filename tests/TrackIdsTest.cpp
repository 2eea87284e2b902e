// Listing the sector IDs of a track.
#include <gtest/gtest.h>

#include "tests/model/ByteMatch.h"
#include "tests/model/CaseNames.h"
#include "tests/harness/ReaderFixture.h"

namespace d88test {
namespace {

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
};

constexpr size_t RECORD = 16 + 256;

const CutCase CUT_CASES[] = {
    {"no record header at all", 688, {}},
    {"the first header one byte short", 688 + 15, {}},
    {"the file ends right after the first header", 688 + 16, {1}},
    {"the second header one byte short", 688 + RECORD + 15, {1}},
    {"the file ends right after the second header", 688 + RECORD + 16, {1, 2}},
    {"the file ends right after the last header by count", 688 + 2 * RECORD + 16, {1, 2, 3}},
};

class TruncatedTrackIdsTest : public TrackIdsTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(TruncatedTrackIdsTest, ListsEveryHeaderThatTheFileHoldsWhole)
{
    const Bytes image = DiskImage().SetTrack(7, Shuffled({1, 2, 3})).Build();
    OpenDisk(Bytes(image.begin(), image.begin() + static_cast<long>(GetParam().length)));
    int32_t result = 0;
    EXPECT_TRUE(BytesEqual(Ids(GetParam().listed), List(64, result)));
    EXPECT_EQ(0, reader.GetReadError());
}

INSTANTIATE_TEST_SUITE_P(Lengths, TruncatedTrackIdsTest, ::testing::ValuesIn(CUT_CASES), NameFromWhat());

}  // namespace
}  // namespace d88test
