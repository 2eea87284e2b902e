// SPDX-License-Identifier: BSD-2-Clause
// One good image cut at many lengths: at each, exactly which extracts are
// whole, which end early and which are missing.
#include <gtest/gtest.h>

#include <set>

#include "tests/harness/ToolRun.h"

namespace d88test {
namespace {

// Tracks 0 to 51: every track that the extracts read, and one more.
constexpr int SWEPT_TRACKS = 52;
const DiskImage& SweptDisk()
{
    static const DiskImage disk = StandardDisk(SWEPT_TRACKS);
    return disk;
}

// Lengths around the end of the disk header and around the first, second,
// middle and last sector of every extract, where the outcome changes.
std::vector<size_t> CutLengths()
{
    const DiskImage& disk = SweptDisk();
    const size_t full = disk.Build().size();
    std::set<size_t> lengths = {0, 1, 687, 688, 689, 700, full - 1, full};
    for (const CutRow& row : CUT_ROWS) {
        const size_t sectors = row.size / 256;
        int track = row.track;
        int r = row.sector;
        for (size_t k = 0; k < sectors; ++k) {
            if (k <= 1 || k == sectors / 2 || k + 1 == sectors) {
                const size_t data = disk.DataOffset(track, static_cast<size_t>(r - 1));
                for (const size_t delta : {data - 17, data - 16, data - 1, data, data + 1, data + 255, data + 256}) {
                    lengths.insert(delta);
                }
            }
            StepToNextSector(track, r);
        }
    }
    return std::vector<size_t>(lengths.begin(), lengths.end());
}

class TruncationSweepTest : public ::testing::TestWithParam<size_t> {};

TEST_P(TruncationSweepTest, GivesExactlyTheSectorsThatSurvive)
{
    const DiskImage& disk = SweptDisk();
    const Bytes image = disk.Build();
    const size_t length = GetParam();
    ToolRun tool;
    const ProgramResult result = tool.Run(Bytes(image.begin(), image.begin() + static_cast<long>(length)));
    // A sector counts when all of its data lies inside the cut file; a row
    // that stops short says where the file ends.
    tool.Check(result, ExpectFromCutStandardDisk(SWEPT_TRACKS, length, tool.ImagePath()));
}

INSTANTIATE_TEST_SUITE_P(CutAt, TruncationSweepTest, ::testing::ValuesIn(CutLengths()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::to_string(info.param) + "Bytes";
                         });

}  // namespace
}  // namespace d88test
