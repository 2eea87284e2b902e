// SPDX-License-Identifier: BSD-2-Clause
// parent-program [IMAGE.d88]: prints the reader's version, as its header
// gives it, and with an image the number of records on its first disk's
// track 0, counted through a buffer that holds only one ID.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "d88/D88File.h"
#include "d88/D88Version.h"

#define D88_STRINGIFY(x) #x
#define D88_JOIN(major, minor, patch) D88_STRINGIFY(major) "." D88_STRINGIFY(minor) "." D88_STRINGIFY(patch)

int main(int argc, char** argv)
{
    static_assert(sizeof(D88_JOIN(D88_VERSION_MAJOR, D88_VERSION_MINOR, D88_VERSION_PATCH)) ==
                      sizeof(D88_VERSION_STRING),
                  "the version's parts and its string disagree");
    std::printf("%s\n", D88_VERSION_STRING);
    if (argc < 2) {
        return 0;
    }
    const auto image = std::make_unique<D88File>();
    if (!image->Open(argv[1]) || !image->SelectDisk(0)) {
        std::fprintf(stderr, "parent-program: %s: cannot be read\n", argv[1]);
        return 1;
    }
    uint8_t id[4];
    int32_t records = 0;
    const int32_t listed = image->ReadTrackIds(0, id, static_cast<int32_t>(sizeof id), records);
    std::printf("%d of %d\n", static_cast<int>(listed / 4), static_cast<int>(records));
    return 0;
}
