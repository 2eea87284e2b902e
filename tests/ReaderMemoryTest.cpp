// SPDX-License-Identifier: BSD-2-Clause
// A reader whose buffers cannot be had: an Open that fails as a read error,
// ENOMEM, and leaves the object as closed, so that the next Open with memory
// reads as on a new object. This program links its own AllocateBuffer in
// place of the reader's, which fails the allocation that the case says.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "ReaderMemory.h"
#include "d88/D88File.h"
#include "tests/harness/TestFiles.h"
#include "tests/model/ExpectedRuns.h"

namespace {

// The reader's allocations in this program, counted from 0, and the one
// that fails; -1 for none.
int g_allocations = 0;
int g_failingAllocation = -1;

}  // namespace

void* d88::AllocateBuffer(size_t size)
{
    const int allocation = g_allocations++;
    return allocation == g_failingAllocation ? nullptr : std::malloc(size);
}

namespace d88test {
namespace {

class ReaderMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_allocations = 0;
        g_failingAllocation = -1;
    }
    void TearDown() override { g_failingAllocation = -1; }

    // Selects the first disk of the open file and reads sector 1 of track 0.
    void ExpectsTheFirstSector()
    {
        ASSERT_TRUE(reader.SelectDisk(0));
        uint8_t buffer[256];
        ASSERT_EQ(256, reader.ReadSector(0, 0, 0, 1, 1, buffer, 256));
        EXPECT_EQ(LabelledSectorData(0, 1), Bytes(buffer, buffer + 256));
        EXPECT_EQ(0, reader.GetReadError());
    }

    ImageFile image{StandardDisk(2).Build()};
    D88File reader;
};

class FailedAllocationTest : public ReaderMemoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(FailedAllocationTest, FailsTheOpenAsAReadErrorAndLeavesTheObjectClosed)
{
    g_failingAllocation = GetParam();
    EXPECT_FALSE(reader.Open(image.Path().c_str()));
    ASSERT_EQ(GetParam() + 1, g_allocations) << "this program's AllocateBuffer was not the reader's";
    EXPECT_EQ(ENOMEM, reader.GetReadError());
    EXPECT_EQ(0, reader.GetDiskCount());
    EXPECT_FALSE(reader.SelectDisk(0));
    EXPECT_EQ(-1, reader.GetCurrentDisk());
    uint8_t buffer[256];
    EXPECT_EQ(0, reader.ReadSector(0, 0, 0, 1, 1, buffer, 256));
    int32_t records = -1;
    EXPECT_EQ(0, reader.ReadTrackIds(0, buffer, 256, records));
    EXPECT_EQ(0, records);
    EXPECT_EQ(-1, reader.GetFileDescriptor());
    // The error stays until the object is opened or closed again.
    EXPECT_EQ(ENOMEM, reader.GetReadError());

    // With memory, the next Open reads the file as a new object would.
    g_failingAllocation = -1;
    ASSERT_TRUE(reader.Open(image.Path().c_str()));
    EXPECT_EQ(1, reader.GetDiskCount());
    ExpectsTheFirstSector();
}

// The stream is taken first, then the scan block: a failure of the second
// gives the first back (the sanitizers' build sees a leak if not).
INSTANTIATE_TEST_SUITE_P(Buffers, FailedAllocationTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "TheStream" : "TheScanBlock");
                         });

TEST_F(ReaderMemoryTest, ClosingAfterAFailedAllocationClearsItsError)
{
    g_failingAllocation = 0;
    ASSERT_FALSE(reader.Open(image.Path().c_str()));
    ASSERT_EQ(ENOMEM, reader.GetReadError());
    EXPECT_TRUE(reader.Open(nullptr));
    EXPECT_EQ(0, reader.GetReadError());
}

TEST_F(ReaderMemoryTest, TakesItsBuffersOnceForEveryOpenOfTheObject)
{
    // A new object takes nothing until a file is opened.
    EXPECT_EQ(0, g_allocations);
    ASSERT_TRUE(reader.Open(image.Path().c_str()));
    EXPECT_EQ(2, g_allocations);
    ExpectsTheFirstSector();

    // Opening again, closing, and an Open that fails for the file's own
    // reason keep the buffers; no later allocation can fail such an Open.
    g_failingAllocation = 2;
    const ImageFile empty{Bytes{}};
    ASSERT_TRUE(reader.Open(empty.Path().c_str()));
    EXPECT_EQ(0, reader.GetDiskCount());
    ASSERT_TRUE(reader.Open(nullptr));
    EXPECT_FALSE(reader.Open((image.Path() + ".missing").c_str()));
    EXPECT_EQ(ENOENT, reader.GetReadError());
    ASSERT_TRUE(reader.Open(image.Path().c_str()));
    ExpectsTheFirstSector();
    EXPECT_EQ(2, g_allocations);
}

}  // namespace
}  // namespace d88test
