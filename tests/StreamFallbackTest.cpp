// SPDX-License-Identifier: BSD-2-Clause
// The scan of a track on a stream whose calls fail where each case says:
// a read ahead of need that fails is no error of the image, and the scan
// then reads just the bytes it needs, seeking to them; only a failure of
// such a read or seek is told. In process, on a stream over bytes in
// memory, so that it runs wherever the tests run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "D88Stream.h"
#include "D88TrackScan.h"
#include "tests/harness/TestFiles.h"
#include "tests/model/ByteMatch.h"
#include "tests/model/ExpectedRuns.h"

namespace d88test {
namespace {

// Bytes in memory whose reads and seeks, counted from 1, fail as the test
// says, and a stream over them: a failing read may first deliver some
// bytes, and a failed call leaves the position anywhere.
class FaultyFile {
public:
    explicit FaultyFile(Bytes bytes) : m_bytes(std::move(bytes)) {}

    std::set<int> failingReads;
    std::set<int> failingSeeks;
    int error = EIO;
    int seekError = 0;  // the errno of a failing seek; 0 for the same as a read's
    size_t deliveredBeforeFailing = 0;
    bool interruptEachReadOnce = false;

    int reads = 0;
    int seeks = 0;
    // What each read asked for and what it delivered, in order.
    std::vector<size_t> askedFor;
    std::vector<size_t> delivered;

    d88::D88Stream stream{CALLS, this};

private:
    static int Seek(void* context, int64_t position)
    {
        FaultyFile& file = *static_cast<FaultyFile*>(context);
        ++file.seeks;
        if (file.failingSeeks.count(file.seeks) != 0) {
            file.m_at = 0;
            return file.seekError != 0 ? file.seekError : file.error;
        }
        file.m_at = static_cast<size_t>(position);
        return 0;
    }

    static size_t Read(void* context, uint8_t* buffer, size_t size, int& failure)
    {
        FaultyFile& file = *static_cast<FaultyFile*>(context);
        ++file.reads;
        failure = 0;
        if (file.interruptEachReadOnce && !file.m_interrupted) {
            file.m_interrupted = true;
            failure = EINTR;
            file.askedFor.push_back(size);
            file.delivered.push_back(0);
            return 0;
        }
        file.m_interrupted = false;
        const size_t left = file.m_at < file.m_bytes.size() ? file.m_bytes.size() - file.m_at : 0;
        size_t count = size < left ? size : left;
        if (file.failingReads.count(file.reads) != 0) {
            count = file.deliveredBeforeFailing < count ? file.deliveredBeforeFailing : count;
            failure = file.error;
        }
        std::memcpy(buffer, file.m_bytes.data() + file.m_at, count);
        file.m_at = failure != 0 ? 0 : file.m_at + count;
        file.askedFor.push_back(size);
        file.delivered.push_back(count);
        return count;
    }

    static constexpr d88::D88StreamCalls CALLS = {Seek, Read};

    Bytes m_bytes;
    size_t m_at = 0;
    bool m_interrupted = false;
};

// Finds the record with ID (c, h, r, 1) by walking the track's records one
// by one through the scan, as a lookup does, and copies up to 256 bytes
// of its data; nothing when the walk ends first.
Bytes FindBy(D88TrackScan& scan, uint8_t c, uint8_t h, uint8_t r)
{
    for (;;) {
        if (!scan.Hold(D88_SECTOR_HEADER_SIZE)) {
            return {};
        }
        const uint8_t* header = scan.Held();
        const bool found = header[0] == c && header[1] == h && header[2] == r && header[3] == 1;
        const int32_t dataSize = header[14] | (header[15] << 8);
        scan.Consume(D88_SECTOR_HEADER_SIZE);
        if (found) {
            // Filled first, so that a copy that wrote more than it counted
            // shows.
            Bytes data(256, 0x5A);
            const int32_t copied = scan.CopyOut(data.data(), dataSize < 256 ? dataSize : 256);
            EXPECT_TRUE(UntouchedPast(data, static_cast<size_t>(copied), 0x5A));
            data.resize(static_cast<size_t>(copied));
            return data;
        }
        scan.Skip(dataSize);
    }
}

struct FallbackCase {
    const char* name;
    std::set<int> failingReads;
    std::set<int> failingSeeks;
    size_t deliveredBeforeFailing;
    bool interruptEachReadOnce;
    int sector;          // R of the sector sought on track 12
    bool found;          // the sector's bytes come out whole
    int expectedError;   // the stream's first error afterwards
};

class StreamFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(StreamFallbackTest, TakesOnlyTheImagesBytesAndTellsOnlyNeededFailures)
{
    const FallbackCase& c = GetParam();
    DiskImage disk;
    disk.SetTrack(12, StandardTrack(12));
    const Bytes image = disk.Build();
    // The track's first record lies right behind the disk header.
    constexpr int32_t TRACK_START = D88_HEADER_SIZE;

    FaultyFile file(image);
    file.failingReads = c.failingReads;
    file.failingSeeks = c.failingSeeks;
    file.deliveredBeforeFailing = c.deliveredBeforeFailing;
    file.interruptEachReadOnce = c.interruptEachReadOnce;
    ASSERT_TRUE(file.stream.SeekTo(TRACK_START));
    static uint8_t block[d88::SCAN_BLOCK_SIZE];
    D88TrackScan scan(file.stream, block, TRACK_START);

    const Bytes data = FindBy(scan, 6, 0, static_cast<uint8_t>(c.sector));
    if (c.found) {
        EXPECT_TRUE(BytesEqual(LabelledSectorData(12, c.sector), data));
    } else {
        EXPECT_TRUE(data.empty()) << data.size() << " bytes";
    }
    EXPECT_EQ(c.expectedError, file.stream.FirstError()) << std::strerror(file.stream.FirstError());
    EXPECT_GT(file.reads, 0);
}

// Reads are counted from the scan's first; seeks from the one to the
// track's start, which the test makes, so the scan's own seeks are 2 on.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamFallbackTest,
    ::testing::Values(
        FallbackCase{"NothingFails", {}, {}, 0, false, 16, true, 0},
        FallbackCase{"TheFirstReadAheadFailsThenNeededReadsWork", {1}, {}, 0, false, 16, true, 0},
        FallbackCase{"AReadAheadFailsAfterSomeBytesThenNeededReadsWork", {1}, {}, 100, false, 16, true, 0},
        // Sector 1's header and 84 of its data bytes are held: the rest
        // must be read from behind them, not from further on.
        FallbackCase{"AReadAheadFailsAfterSomeBytesOfTheSoughtFirstSector", {1}, {}, 100, false, 1, true, 0},
        FallbackCase{"ALaterReadAheadFailsThenNeededReadsWork", {3}, {}, 0, false, 16, true, 0},
        FallbackCase{"TheReadAheadAndTheNeededReadBehindItFail", {1, 2}, {}, 0, false, 16, false, EIO},
        FallbackCase{"TheReadAheadFailsAndTheSeekToTheNeededBytesFails", {1}, {2}, 0, false, 16, false, EIO},
        // Half of the first record header came: the scan must read the
        // other half from behind it, not the header again from its start.
        FallbackCase{"AReadAheadFailsInsideARecordHeaderThenNeededReadsWork", {1}, {}, 8, false, 16, true, 0},
        FallbackCase{"AReadAheadFailsInsideTheSoughtHeaderThenNeededReadsWork", {1}, {}, 8, false, 1, true, 0},
        // The sought header came whole, none of its data: the seek to the
        // data fails, and nothing is copied.
        FallbackCase{"AReadAheadFailsBehindTheSoughtHeaderAndTheSeekToItsDataFails", {1}, {2}, 16, false, 1, false,
                     EIO},
        FallbackCase{"ANeededReadOfTheDataFails", {1, 18}, {}, 0, false, 16, false, EIO},
        FallbackCase{"InterruptedReadsAreMadeAgain", {}, {}, 0, true, 16, true, 0},
        FallbackCase{"InterruptedReadsAfterAFailedReadAhead", {2}, {}, 0, true, 9, true, 0}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// A read that a signal interrupts after some of the bytes came is made
// again for the rest, from where the last good byte left the stream: the
// caller gets exactly the bytes asked for, and no call of the file is
// asked for more than is left of the caller's request, since the caller's
// buffer holds no more.
struct InterruptedReadCase {
    const char* name;
    int32_t at;      // where the read starts
    int32_t size;    // the bytes asked for
    std::set<int> interruptedReads;
    size_t deliveredBeforeInterruption;
};

class InterruptedReadTest : public ::testing::TestWithParam<InterruptedReadCase> {};

TEST_P(InterruptedReadTest, DeliversExactlyTheBytesAskedFor)
{
    const InterruptedReadCase& c = GetParam();
    Bytes bytes(4096);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 13 + i / 256);
    }
    FaultyFile file(bytes);
    file.failingReads = c.interruptedReads;
    file.error = EINTR;
    file.deliveredBeforeFailing = c.deliveredBeforeInterruption;
    ASSERT_TRUE(file.stream.SeekTo(c.at));

    // The caller's buffer is the front of a larger one, so that bytes
    // written past it land on sentinels rather than outside.
    Bytes buffer(static_cast<size_t>(c.size) + 1024, 0x5A);
    ASSERT_EQ(c.size, file.stream.ReadUpTo(buffer.data(), c.size));
    const auto from = bytes.begin() + c.at;
    EXPECT_TRUE(BytesEqual(Bytes(from, from + c.size), Bytes(buffer.begin(), buffer.begin() + c.size)));
    EXPECT_TRUE(UntouchedPast(buffer, static_cast<size_t>(c.size), 0x5A));
    EXPECT_EQ(0, file.stream.FirstError());

    size_t left = static_cast<size_t>(c.size);
    for (size_t i = 0; i < file.askedFor.size(); ++i) {
        EXPECT_LE(file.askedFor[i], left) << "read " << i + 1;
        left -= file.delivered[i] < left ? file.delivered[i] : left;
    }
    EXPECT_EQ(c.interruptedReads.size() + 1, file.askedFor.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedReadTest,
    ::testing::Values(InterruptedReadCase{"AtTheStart", 0, 1000, {1}, 100},
                      InterruptedReadCase{"FurtherOn", 1500, 1000, {1}, 100},
                      InterruptedReadCase{"AfterOneByte", 0, 1000, {1}, 1},
                      InterruptedReadCase{"TwiceInARow", 0, 1000, {1, 2}, 300},
                      InterruptedReadCase{"TwiceFurtherOn", 2000, 2000, {1, 2}, 700}),
    [](const ::testing::TestParamInfo<InterruptedReadCase>& info) { return std::string(info.param.name); });

// A read interrupted after some bytes came, whose seek back to resume
// fails: the good bytes are all that the caller gets, and the seek's
// failure is told. Reading on would take bytes from wherever the failed
// seek left the file.
TEST(InterruptedReadTest, AResumingSeekThatFailsEndsTheReadAtTheGoodBytes)
{
    Bytes bytes(4096);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 13 + i / 256);
    }
    FaultyFile file(bytes);
    file.failingReads = {1};
    file.error = EINTR;
    file.deliveredBeforeFailing = 100;
    file.failingSeeks = {2};  // the first is the test's own
    file.seekError = EIO;
    ASSERT_TRUE(file.stream.SeekTo(1000));

    Bytes buffer(2048, 0x5A);
    ASSERT_EQ(100, file.stream.ReadUpTo(buffer.data(), 1000));
    EXPECT_TRUE(BytesEqual(Bytes(bytes.begin() + 1000, bytes.begin() + 1100),
                           Bytes(buffer.begin(), buffer.begin() + 100)));
    EXPECT_TRUE(UntouchedPast(buffer, 100, 0x5A));
    EXPECT_EQ(EIO, file.stream.FirstError());
}

// Opening a file with a stream that has failed before forgets that
// failure: the error told is this file's.
TEST(StreamOpenTest, ASecondOpenForgetsTheFirstFilesError)
{
    ScratchDir dir;
    const fs::path image = dir / "image.d88";
    WriteFile(image, Bytes(1000, 0x11));
    uint8_t buffer[100];

    d88::D88Stream stream;
    EXPECT_FALSE(stream.Open((dir / "missing.d88").string().c_str()));
    EXPECT_EQ(ENOENT, stream.FirstError());
    ASSERT_TRUE(stream.Open(image.string().c_str()));
    EXPECT_EQ(0, stream.FirstError());
    EXPECT_EQ(100, stream.ReadUpTo(buffer, 100));

    // A directory may be opened, as on Linux, or not: either way no byte
    // can be read from it.
    fs::create_directory(dir / "folder");
    if (stream.Open((dir / "folder").string().c_str())) {
        EXPECT_EQ(0, stream.ReadUpTo(buffer, 100));
    }
    ASSERT_NE(0, stream.FirstError());
    ASSERT_TRUE(stream.Open(image.string().c_str()));
    EXPECT_EQ(0, stream.FirstError());
    EXPECT_EQ(100, stream.ReadUpTo(buffer, 100));
}

// A closed stream is closed, whatever it was open on, and a read of no
// bytes reads none.
TEST(StreamOpenTest, ClosingCloses)
{
    ScratchDir dir;
    const fs::path image = dir / "image.d88";
    WriteFile(image, Bytes(1000, 0x11));
    uint8_t buffer[100] = {};

    d88::D88Stream stream;
    ASSERT_TRUE(stream.Open(image.string().c_str()));
    EXPECT_EQ(0, stream.ReadUpTo(buffer, 0));
    EXPECT_EQ(0, buffer[0]);
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.SeekTo(0));
    EXPECT_EQ(0, stream.ReadUpTo(buffer, 100));

    FaultyFile file(Bytes(1000, 0x11));
    ASSERT_TRUE(file.stream.IsOpen());
    file.stream.Close();
    EXPECT_FALSE(file.stream.IsOpen());
    EXPECT_FALSE(file.stream.SeekTo(0));
    EXPECT_EQ(0, file.stream.ReadUpTo(buffer, 100));
    EXPECT_EQ(0, file.reads);
}

// A seek past the end of a device of fixed size fails with EINVAL: that is
// the end of the file, not an error of it.
TEST(StreamSeekTest, ASeekPastTheEndOfADeviceIsTheEndAndNoError)
{
    FaultyFile device(Bytes(1000, 0));
    device.failingSeeks = {1};
    device.error = EINVAL;
    EXPECT_FALSE(device.stream.SeekTo(5000));
    EXPECT_EQ(0, device.stream.FirstError());

    FaultyFile failing(Bytes(1000, 0));
    failing.failingSeeks = {1};
    EXPECT_FALSE(failing.stream.SeekTo(500));
    EXPECT_EQ(EIO, failing.stream.FirstError());
}

}  // namespace
}  // namespace d88test
