// SPDX-License-Identifier: BSD-2-Clause
// The image builder against bytes written out by hand, so that the builder
// is not checked only by a reader that shares its understanding of the
// format.
#include <gtest/gtest.h>

#include "tests/model/ByteMatch.h"
#include "tests/model/ExpectedRuns.h"

namespace d88test {
namespace {

TEST(ImageBuilderTest, ASmallDiskComesOutByteForByte)
{
    DiskImage disk;
    disk.Name("AB").MediaType(0x20).WriteProtect(0x10);
    disk.SetTrack(1, {Record(0, 1, 1, 1, 2, {0x11, 0x22}), Record(0, 1, 2, 1, 2, {0x33})});

    Bytes expected = {
        'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0: disk name, zero-padded to 16 bytes
        0,                                                   // 16: name terminator
        0, 0, 0, 0, 0, 0, 0, 0, 0,                           // 17: reserved
        0x10,                                                // 26: write protection
        0x20,                                                // 27: media type
        0xD3, 0x02, 0x00, 0x00,                              // 28: disk size, 723: header and both records
        0x00, 0x00, 0x00, 0x00,                              // 32: track 0's offset: not in the image
        0xB0, 0x02, 0x00, 0x00,                              // 36: track 1's offset, 688: right behind the header
    };
    expected.resize(688, 0);                                 // 40: tracks 2 to 163, not in the image
    const Bytes records = {
        0x00, 0x01, 0x01, 0x01,      // 688: C, H, R, N of the first record: (0, 1, 1, 1)
        0x02, 0x00,                  // 692: sector count, 2
        0x00, 0x00, 0x00,            // 694: density, deleted mark, status
        0x00, 0x00, 0x00, 0x00, 0x00,  // 697: reserved
        0x02, 0x00,                  // 702: data size, 2
        0x11, 0x22,                  // 704: its data
        0x00, 0x01, 0x02, 0x01,      // 706: the second record, (0, 1, 2, 1)
        0x02, 0x00,                  // sector count
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // density to reserved
        0x01, 0x00,                  // data size, 1
        0x33,                        // 722: its data, the image's last byte
    };
    expected.insert(expected.end(), records.begin(), records.end());

    EXPECT_TRUE(BytesEqual(expected, disk.Build()));
}

}  // namespace
}  // namespace d88test
