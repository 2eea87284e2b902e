// SPDX-License-Identifier: BSD-2-Clause
// Reading runs of consecutive sectors across sector, head and cylinder ends.
#include <gtest/gtest.h>

#include <functional>

#include "tests/model/ByteMatch.h"
#include "tests/model/CaseNames.h"
#include "tests/harness/ReaderFixture.h"

namespace d88test {
namespace {

// Where a run starts: the track index and the ID of its first sector.
struct RunStart {
    int32_t track, c, h, r, n;
};

// The size code is 1, that of 256-byte sectors, unless given.
RunStart At(int32_t track, int32_t c, int32_t h, int32_t r, int32_t n = 1) { return {track, c, h, r, n}; }

struct SectorRange {
    int32_t first, last;
};

struct RunCase {
    const char* what;
    std::function<DiskImage()> disk;
    RunStart start;
    int32_t length;
    Bytes expected;                    // the counted bytes; the result is their size
    Bytes uncounted = {};              // bytes of the stopped sector behind them, if any
    SectorRange range = {1, 16};       // the sector numbers of every track
};

// A standard disk of `tracks` tracks whose track `track` lacks sector `r`.
DiskImage Without(int tracks, int track, int r)
{
    DiskImage disk = StandardDisk(tracks);
    Track& records = disk.TrackAt(track);
    records.erase(records.begin() + (r - 1));
    return disk;
}

// A standard disk whose track `track`, sector `r` holds `size` bytes of data.
DiskImage Resized(int tracks, int track, int r, size_t size)
{
    DiskImage disk = StandardDisk(tracks);
    disk.TrackAt(track)[static_cast<size_t>(r - 1)].data = LabelledSectorData(track, r, size);
    return disk;
}

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<RunCase> RunCases()
{
    const auto standard = [] { return StandardDisk(40); };
    std::vector<RunCase> cases = {
        // The second extract: track 34 R5 to track 37 R6, 50 sectors.
        {"across both heads and a cylinder", standard, At(34, 17, 0, 5), 12800,
         LabelledRun(34, 5, 12800)},
        {"a missing sector ends the run", [] { return Without(40, 36, 9); }, At(34, 17, 0, 5), 12800,
         LabelledRun(34, 5, 9216)},
        {"a length that is no multiple of the sector", standard, At(12, 6, 0, 1), 600,
         LabelledRun(12, 1, 600)},
        {"a start on the last sector goes on at the next head", standard, At(12, 6, 0, 16), 512,
         Join(LabelledSectorData(12, 16), LabelledSectorData(13, 1))},
        {"head 1 goes on at the next cylinder", standard, At(13, 6, 1, 16), 512,
         Join(LabelledSectorData(13, 16), LabelledSectorData(14, 1))},
        {"a start above the last sector counts up on its track",
         [] {
             DiskImage disk = StandardDisk(13);
             Track track = StandardTrack(12, 18);
             return disk.SetTrack(12, track);
         },
         At(12, 6, 0, 17), 1024, Join(LabelledSectorData(12, 17), LabelledSectorData(12, 18))},
        {"a sector range of 1 to 9", standard, At(34, 17, 0, 5), 14 * 256,
         [] {
             Bytes run;
             for (int r = 5; r <= 9; ++r) run = Join(run, LabelledSectorData(34, r));
             for (int r = 1; r <= 9; ++r) run = Join(run, LabelledSectorData(35, r));
             return run;
         }(),
         {}, {1, 9}},
        {"a sector range of 3 to 9", standard, At(34, 17, 0, 8), 5 * 256,
         [] {
             Bytes run = Join(LabelledSectorData(34, 8), LabelledSectorData(34, 9));
             for (int r = 3; r <= 5; ++r) run = Join(run, LabelledSectorData(35, r));
             return run;
         }(),
         {}, {3, 9}},
        {"a sector holding more data than its length", [] { return Resized(13, 12, 2, 512); },
         At(12, 6, 0, 1), 768,
         Join(Join(LabelledSectorData(12, 1), LabelledSectorData(12, 2)), LabelledSectorData(12, 3))},
        {"a sector holding less data ends the run before it", [] { return Resized(13, 12, 3, 100); },
         At(12, 6, 0, 1), 768, LabelledRun(12, 1, 512), LabelledSectorData(12, 3, 100)},
        {"a short sector can still fill a shorter last chunk", [] { return Resized(13, 12, 3, 100); },
         At(12, 6, 0, 1), 600, Join(LabelledRun(12, 1, 512), LabelledSectorData(12, 3, 88))},
        {"a first sector that is not on its track", standard, At(12, 6, 1, 1), 4096, {}},
        {"a run that reaches the end of the track table",
         [] { return DiskImage().SetTrack(162, StandardTrack(162)).SetTrack(163, StandardTrack(163)); },
         At(163, 81, 1, 1), 8192, LabelledRun(163, 1, 4096)},
        {"length 0", standard, At(12, 6, 0, 1), 0, {}},
        {"a negative length", standard, At(12, 6, 0, 1), -256, {}},
        {"size code 0 reads 128-byte chunks",
         [] {
             Track track;
             for (uint8_t r = 1; r <= 3; ++r) track.push_back(Record(0, 0, r, 0, 3, Filled(128, r)));
             return DiskImage().SetTrack(0, track);
         },
         At(0, 0, 0, 1, 0), 384, Join(Join(Filled(128, 1), Filled(128, 2)), Filled(128, 3)), {}, {1, 3}},
        // 128 << 23 bytes is 1 GiB: the run is read in one chunk of the
        // length asked for.
        {"size code 23, the largest, is read",
         [] { return DiskImage().SetTrack(0, {Record(0, 0, 1, 23, 1, Filled(512, 0x17))}); }, At(0, 0, 0, 1, 23), 300,
         Filled(300, 0x17)},
        {"size code -1 reads nothing", standard, At(12, 6, 0, 1, -1), 256, {}},
        {"size code 24 reads nothing", standard, At(12, 6, 0, 1, 24), 256, {}},
        {"size code 31 reads nothing", standard, At(12, 6, 0, 1, 31), 256, {}},
        // Track index and ID are advanced side by side and never derived from
        // one another, so a disagreement between them carries through.
        {"the track index is not derived from the ID",
         [] {
             Track a, b;
             for (uint8_t r = 1; r <= 16; ++r) {
                 a.push_back(Record(99, 0, r, 1, 16, Filled(256, r)));
                 b.push_back(Record(99, 1, r, 1, 16, Filled(256, static_cast<uint8_t>(0x80 + r))));
             }
             return DiskImage().SetTrack(20, a).SetTrack(21, b);
         },
         At(20, 99, 0, 16), 512, Join(Filled(256, 16), Filled(256, 0x81))},
        {"any head but 0 counts as head 1",
         [] {
             Track a = StandardTrack(13), b = StandardTrack(14);
             for (SectorRecord& record : a) record.h = 7;
             return StandardDisk(13).SetTrack(13, a).SetTrack(14, b);
         },
         At(13, 6, 7, 16), 512, Join(LabelledSectorData(13, 16), LabelledSectorData(14, 1))},
    };
    return cases;
}

class SectorRunTest : public ReaderTest {};

using Miss = D88File::Miss;

// Where track `track` of a standard disk of 40 tracks starts in its file.
size_t TrackStart(int track)
{
    const Bytes image = StandardDisk(40).Build();
    return d88::ReadLE32(image.data() + D88_TRACK_TABLE_OFFSET + track * D88_TRACK_ENTRY_SIZE);
}

// A standard disk of 40 tracks, its file cut `into` bytes into track 36.
std::function<Bytes()> CutInTrack36(size_t into)
{
    return [into] {
        Bytes image = StandardDisk(40).Build();
        image.resize(TrackStart(36) + into);
        return image;
    };
}

// The second extract's run, track 34 R5 on for 50 sectors to track 37 R6,
// and why it stopped: the note tells about the sector at which it did.
struct RunStopCase {
    const char* what;
    std::function<Bytes()> image;
    int32_t delivered;
    Miss miss;
    int32_t n = 1;
};

constexpr int32_t SECTOR = 256;
constexpr int32_t BEFORE_TRACK_36 = (12 + 16) * SECTOR;  // track 34 from R5 and track 35

const RunStopCase RUN_STOP_CASES[] = {
    {"the whole run", [] { return StandardDisk(40).Build(); }, 50 * SECTOR, Miss::NONE},
    {"the first missing sector of the run", [] { return Without(40, 36, 9).Build(); }, BEFORE_TRACK_36 + 8 * SECTOR,
     Miss::SECTOR_NOT_ON_TRACK},
    {"a short sector in the run", [] { return Resized(40, 35, 2, 100).Build(); }, (12 + 1) * SECTOR,
     Miss::SECTOR_DATA_SHORT},
    {"a track of the run that is empty",
     [] {
         DiskImage disk = StandardDisk(40);
         disk.TrackAt(36)[0].sectorCount = 0;
         return disk.Build();
     },
     BEFORE_TRACK_36, Miss::TRACK_EMPTY},
    {"a track of the run not in the image", [] { return StandardDisk(40).TrackOffset(36, 0).Build(); },
     BEFORE_TRACK_36, Miss::TRACK_NOT_IN_IMAGE},
    {"the file ends where a track of the run starts", CutInTrack36(0), BEFORE_TRACK_36, Miss::FILE_ENDS_BEFORE_TRACK},
    {"the file ends among a track's records", CutInTrack36(3 * 272 + 10), BEFORE_TRACK_36 + 3 * SECTOR,
     Miss::FILE_ENDS_IN_TRACK},
    {"the file ends inside a sector of the run", CutInTrack36(2 * 272 + 16 + 100), BEFORE_TRACK_36 + 2 * SECTOR,
     Miss::FILE_ENDS_IN_SECTOR},
    {"size code 24 looks for nothing", [] { return StandardDisk(40).Build(); }, 0, Miss::NONE, 24},
};

class RunStopTest : public ReaderTest, public ::testing::WithParamInterface<RunStopCase> {};

TEST_P(RunStopTest, TellsWhyTheRunStoppedWhereItDid)
{
    const RunStopCase& c = GetParam();
    OpenDisk(c.image());
    Bytes buffer(50 * SECTOR);
    // A miss of another kind first, which the run does not keep.
    ASSERT_EQ(0, reader.ReadSector(164, 0, 0, 1, 1, buffer.data(), SECTOR));
    ASSERT_EQ(Miss::TRACK_UNUSABLE, reader.LastMiss());
    EXPECT_EQ(c.delivered, reader.ReadSectors(34, 17, 0, 5, c.n, buffer.data(), 50 * SECTOR));
    EXPECT_EQ(c.miss, reader.LastMiss());
    EXPECT_EQ(0, reader.GetReadError());
}

INSTANTIATE_TEST_SUITE_P(Runs, RunStopTest, ::testing::ValuesIn(RUN_STOP_CASES), NameFromWhat());

// The run that reaches the end of the track table stops at a track that
// cannot be used; one asked for nothing leaves no note of an earlier call.
TEST_F(SectorRunTest, ARunPastTheTableAndOneOfNothingSaySo)
{
    OpenDisk(DiskImage().SetTrack(162, StandardTrack(162)).SetTrack(163, StandardTrack(163)).Build());
    Bytes buffer(8192);
    EXPECT_EQ(4096, reader.ReadSectors(163, 81, 1, 1, 1, buffer.data(), 8192));
    EXPECT_EQ(Miss::TRACK_UNUSABLE, reader.LastMiss());
    EXPECT_EQ(0, reader.ReadSectors(163, 81, 1, 1, 1, buffer.data(), 0));
    EXPECT_EQ(Miss::NONE, reader.LastMiss());
}

class RunCaseTest : public ReaderTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunCaseTest, ReadsConsecutiveSectorsUntilOneIsNotDeliveredInFull)
{
    const RunCase& testCase = GetParam();
    OpenDisk(testCase.disk().Build());
    reader.SetSectorRange(testCase.range.first, testCase.range.last);
    Bytes buffer(16384, 0x5A);
    const RunStart& start = testCase.start;
    const int32_t result =
        reader.ReadSectors(start.track, start.c, start.h, start.r, start.n, buffer.data(), testCase.length);
    ASSERT_EQ(static_cast<int32_t>(testCase.expected.size()), result);
    const auto counted = buffer.begin() + result;
    EXPECT_TRUE(BytesEqual(testCase.expected, Bytes(buffer.begin(), counted)));
    // What the stopped sector delivered lies behind the counted bytes;
    // the rest of the buffer is untouched.
    const auto stopped = counted + static_cast<long>(testCase.uncounted.size());
    EXPECT_TRUE(BytesEqual(testCase.uncounted, Bytes(counted, stopped)));
    EXPECT_TRUE(UntouchedPast(buffer, static_cast<size_t>(stopped - buffer.begin()), 0x5A));
}

INSTANTIATE_TEST_SUITE_P(Runs, RunCaseTest, ::testing::ValuesIn(RunCases()), NameFromWhat());

// A reader that was never given a range steps through sectors 1 to 16.
TEST_F(SectorRunTest, ANewReaderRunsFromSectorOneToSixteen)
{
    OpenDisk(StandardDisk(14).Build());
    Bytes run(4 * 256);
    ASSERT_EQ(4 * 256, reader.ReadSectors(12, 6, 0, 15, 1, run.data(), 4 * 256));
    const Bytes expected = Join(Join(LabelledSectorData(12, 15), LabelledSectorData(12, 16)),
                                Join(LabelledSectorData(13, 1), LabelledSectorData(13, 2)));
    EXPECT_TRUE(BytesEqual(expected, run));
}

TEST_F(SectorRunTest, EveryReadSeeksAfreshSoListingInBetweenChangesNothing)
{
    OpenDisk(StandardDisk(13).Build());
    Bytes first(4096), ids(64), second(4096);
    ASSERT_EQ(4096, reader.ReadSectors(12, 6, 0, 1, 1, first.data(), 4096));
    ASSERT_EQ(64, reader.ReadTrackIds(3, ids.data(), 64));
    ASSERT_EQ(4096, reader.ReadSectors(12, 6, 0, 1, 1, second.data(), 4096));
    EXPECT_TRUE(BytesEqual(first, second));
}

}  // namespace
}  // namespace d88test
