// What the reader tells besides its results: that a read or seek failed with
// an error rather than meeting the end of the file, and that a scan stopped
// at the last file position it holds.
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/PipeFeeder.h"
#include "tests/support/ReaderFixture.h"

namespace d88test {
namespace {

class ReadErrorTest : public ReaderTest {};

TEST_F(ReadErrorTest, TheEndOfTheFileIsNoError)
{
    // A disk cut inside track 0's second sector: every read past the cut
    // meets the end of the file.
    const Bytes full = StandardDisk(2).Build();
    OpenDisk(Bytes(full.begin(), full.begin() + 688 + 272 + 100));
    uint8_t buffer[4096];
    EXPECT_EQ(256, reader.ReadSectors(0, 0, 0, 1, 1, buffer, 4096));
    EXPECT_EQ(0, reader.ReadSector(1, 0, 1, 1, 1, buffer, 256));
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
    // Track 1 starts below the limit, at the second disk's first record
    // bytes, which hold no sector 1: an ordinary miss.
    EXPECT_EQ(0, reader.ReadSector(1, 0, 1, 1, 1, buffer, 256));
    EXPECT_FALSE(reader.StoppedAtAddressLimit());
    EXPECT_EQ(0, reader.ReadTrackIds(0, buffer, 256));
    EXPECT_TRUE(reader.StoppedAtAddressLimit());
    EXPECT_EQ(0, reader.GetReadError());
}

#endif

}  // namespace
}  // namespace d88test
