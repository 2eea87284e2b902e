// One good image cut at many lengths: at each, exactly which extracts are
// whole, which end early and which are missing.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/EndToEnd.h"

namespace d88test {
namespace {

TEST(TruncationSweepTest, EveryCutGivesExactlyTheSectorsThatSurvive)
{
    const DiskImage disk = StandardDisk(52);
    const Bytes image = disk.Build();

    // Lengths around the disk header and around the first, second and last
    // sector of every extract, where the outcome changes.
    std::set<size_t> lengths = {0, 1, 687, 688, 689, 700, image.size() - 1, image.size()};
    for (const CutRow& row : CUT_ROWS) {
        const size_t sectors = row.size / 256;
        int track = row.track;
        int r = row.sector;
        for (size_t k = 0; k < sectors; ++k) {
            if (k <= 1 || k == sectors / 2 || k + 1 == sectors) {
                const size_t data = disk.DataOffset(track, static_cast<size_t>(r - 1));
                for (const long delta : {-17L, -16L, -1L, 0L, 1L, 255L, 256L}) {
                    lengths.insert(static_cast<size_t>(static_cast<long>(data) + delta));
                }
            }
            if (r == 16) {
                ++track;
                r = 1;
            } else {
                ++r;
            }
        }
    }

    for (const size_t length : lengths) {
        SCOPED_TRACE(::testing::Message() << "image cut at " << length << " of " << image.size() << " bytes");
        ToolRun tool;
        const ProgramResult result = tool.Run(Bytes(image.begin(), image.begin() + static_cast<long>(length)));
        // A sector counts when all of its data lies inside the cut file.
        const auto survives = [&](int t, int r) {
            return t < 52 && disk.DataOffset(t, static_cast<size_t>(r - 1)) + 256 <= length;
        };
        tool.Check(result, ExpectFromStandardDisk(survives, length < 688, tool.ImagePath()));
        if (::testing::Test::HasFailure()) {
            break;  // one failing length says enough
        }
    }
}

}  // namespace
}  // namespace d88test
