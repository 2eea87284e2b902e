// SPDX-License-Identifier: BSD-2-Clause
// Long tracks, whose records the reader takes from the file in growing
// blocks and passes in place where the block holds them whole: every lookup
// and every listing must give what a plain record-by-record walk of the
// same records gives, wherever the blocks happen to cut the records and
// wherever a record that ends the scan sits among alike ones. Two tracks
// lay a record across each edge of the blocks that a scan reads ahead
// (512 bytes, 1, 2, 4 ... 64 KiB, then every 64 KiB): its header in one,
// its data in the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/model/ByteMatch.h"
#include "tests/harness/ReaderFixture.h"

namespace d88test {
namespace {

constexpr int TRACK = 3;

// A record-by-record walk of `records` as the sector lookup walks a track
// that ends the file: the bytes it delivers for the ID sought.
Bytes WalkForSector(const Track& records, const uint8_t id[4], int32_t maxLength)
{
    for (size_t i = 0; i < records.size(); ++i) {
        const SectorRecord& record = records[i];
        if (record.sectorCount == 0) {
            return {};
        }
        if (record.c == id[0] && record.h == id[1] && record.r == id[2] && record.n == id[3]) {
            const size_t length = std::min(record.data.size(), static_cast<size_t>(maxLength));
            return Bytes(record.data.begin(), record.data.begin() + static_cast<std::ptrdiff_t>(length));
        }
        if (i == static_cast<size_t>(record.sectorCount) - 1) {
            return {};
        }
    }
    return {};  // the file ends behind the last record
}

// The same for the listing of IDs, with room for `entries` of them.
Bytes WalkForIds(const Track& records, size_t entries)
{
    Bytes ids;
    for (size_t i = 0; i < records.size() && i < entries; ++i) {
        const SectorRecord& record = records[i];
        ids.insert(ids.end(), {record.c, record.h, record.r, record.n});
        if (i == static_cast<size_t>(record.sectorCount) - 1) {
            break;
        }
    }
    return ids;
}

struct LongTrack {
    const char* name;
    Track records;
};

// `count` records with the data sizes that `size` gives for each place, IDs
// (0, 0, place mod 256, place / 256 mod 4) and data that names its place.
Track Records(size_t count, uint16_t sectorCount, const std::function<size_t(size_t)>& size)
{
    Track records;
    for (size_t i = 0; i < count; ++i) {
        Bytes data(size(i));
        for (size_t k = 0; k < data.size(); ++k) {
            data[k] = static_cast<uint8_t>(i * 7 + k);
        }
        records.push_back(Record(0, 0, static_cast<uint8_t>(i), static_cast<uint8_t>(i / 256 % 4), sectorCount,
                                 std::move(data)));
    }
    return records;
}

// Records laid so that one lies across each edge of the blocks that a scan
// reads ahead, as counted from the track's first record: its first `into`
// bytes before the edge, the rest behind it. A filler record before each
// brings it there. Few enough records that the test seeks every one.
Track AcrossEveryEdge(size_t into)
{
    const size_t edges[] = {512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 196608};
    Track records;
    size_t at = 0;  // where the next record starts, from the track's first byte
    uint8_t place = 0;
    for (const size_t edge : edges) {
        const size_t filler = edge - into - at;  // at least a header's 16 bytes
        records.push_back(Record(1, 0, place, 1, 65535, Bytes(filler - 16, place)));
        ++place;
        records.push_back(Record(0, 0, place, 1, 65535, Bytes(40, place)));
        ++place;
        at += filler + 16 + 40;
    }
    return records;
}

std::vector<LongTrack> LongTracks()
{
    std::mt19937 random(88);
    auto uniform = [&random](size_t most) {
        return std::uniform_int_distribution<size_t>(0, most)(random);
    };
    std::vector<LongTrack> tracks = {
        // 9000 records of 17 bytes: 153 KB, past three 64 KiB blocks.
        {"OneByteChain", Records(9000, 65535, [](size_t) { return 1; })},
        {"StandardSizes", Records(1000, 65535, [](size_t) { return 256; })},
        {"EmptyData", Records(12000, 65535, [](size_t) { return 0; })},
        // Sizes cycling 0 to 3, so that no four records come alike.
        {"CyclingSizes", Records(20000, 65535, [](size_t i) { return i % 4; })},
        // Runs of alike records of changing lengths, so that a change of
        // size falls at every place of a group of four.
        {"RunsOfAlike", Records(12000, 65535, [](size_t i) { return (i / 5 + i / 7) % 3 * 9; })},
        {"LargeData", Records(60, 65535, [](size_t i) { return i % 3 == 0 ? 65535 : 1000 + i; })},
        {"HeadersAcrossEveryEdge", AcrossEveryEdge(8)},
        {"DataAcrossEveryEdge", AcrossEveryEdge(24)},
    };
    std::vector<size_t> sizes(5000);
    for (size_t& size : sizes) {
        size = uniform(9) < 8 ? 12 : uniform(700);
    }
    tracks.push_back({"MostlyAlikeAtRandom", Records(5000, 65535, [&sizes](size_t i) { return sizes[i]; })});

    // A record that ends the scan at four places in a row among alike
    // records: sector count 0, and a count that makes it the last.
    for (size_t at : {400u, 401u, 402u, 403u}) {
        Track zero = Records(800, 65535, [](size_t) { return 5; });
        zero[at].sectorCount = 0;
        tracks.push_back({at == 400 ? "CountZeroAt400" : at == 401 ? "CountZeroAt401" : at == 402 ? "CountZeroAt402" : "CountZeroAt403",
                          zero});
        Track last = Records(800, 65535, [](size_t) { return 5; });
        last[at].sectorCount = static_cast<uint16_t>(at + 1);
        tracks.push_back({at == 400 ? "LastByCountAt400" : at == 401 ? "LastByCountAt401" : at == 402 ? "LastByCountAt402" : "LastByCountAt403",
                          last});
    }
    return tracks;
}

class LongTrackScanTest : public ReaderTest, public ::testing::WithParamInterface<LongTrack> {};

TEST_P(LongTrackScanTest, FindsWhatARecordByRecordWalkFinds)
{
    const Track& records = GetParam().records;
    DiskImage disk;
    disk.SetTrack(TRACK, records);
    OpenDisk(disk.Build());

    // Every record's ID at a spread of places, and one that is missing.
    std::vector<std::array<uint8_t, 4>> ids;
    for (size_t i = 0; i < records.size(); i += std::max<size_t>(1, records.size() / 97)) {
        ids.push_back({records[i].c, records[i].h, records[i].r, records[i].n});
    }
    ids.push_back({records.back().c, records.back().h, records.back().r, records.back().n});
    ids.push_back({9, 9, 9, 9});

    std::vector<uint8_t> buffer(70000);
    for (const auto& id : ids) {
        for (const int32_t maxLength : {256, 3, 70000}) {
            SCOPED_TRACE(::testing::Message() << "ID " << int(id[0]) << "," << int(id[1]) << "," << int(id[2]) << ","
                                              << int(id[3]) << " up to " << maxLength << " bytes");
            const Bytes expected = WalkForSector(records, id.data(), maxLength);
            const int32_t got = reader.ReadSector(TRACK, id[0], id[1], id[2], id[3], buffer.data(), maxLength);
            ASSERT_EQ(static_cast<int32_t>(expected.size()), got);
            ASSERT_TRUE(BytesEqual(expected, Bytes(buffer.begin(), buffer.begin() + got)));
        }
    }
    for (const size_t entries : {size_t{1}, size_t{4099}, records.size() + 5}) {
        SCOPED_TRACE(::testing::Message() << "listing with room for " << entries);
        const Bytes expected = WalkForIds(records, entries);
        Bytes listed(4 * entries);
        const int32_t got = reader.ReadTrackIds(TRACK, listed.data(), static_cast<int32_t>(listed.size()));
        ASSERT_EQ(static_cast<int32_t>(expected.size()), got);
        listed.resize(static_cast<size_t>(got));
        ASSERT_TRUE(BytesEqual(expected, listed));
    }
    EXPECT_EQ(0, reader.GetReadError());
}

INSTANTIATE_TEST_SUITE_P(Tracks, LongTrackScanTest, ::testing::ValuesIn(LongTracks()),
                         [](const ::testing::TestParamInfo<LongTrack>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace d88test
