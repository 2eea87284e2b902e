// SPDX-License-Identifier: BSD-2-Clause
// clashing-names IMAGE.d88: prints how many bytes the reader gives for
// sector (6, 0, 1, 1) on track 12 of the first disk, 256 for a standard
// image, although this program has functions of its own named like the
// reader's helpers, which would give it 0 were they taken for the reader's.
#include <cstdint>
#include <cstdio>

#include "d88/D88File.h"

uint32_t ReadLE32(const unsigned char*) { return 0; }
int32_t ReadLE16(const uint8_t*) { return 0; }

struct FileIdentity {
    int unused;
};
bool SameFile(const FileIdentity&, const FileIdentity&) { return true; }
int IdentifyStream(std::FILE*, FileIdentity&) { return -1; }

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s IMAGE.d88\n", argc > 0 ? argv[0] : "clashing-names");
        return 1;
    }
    D88File image;
    if (!image.Open(argv[1]) || !image.SelectDisk(0)) {
        std::fprintf(stderr, "clashing-names: %s: cannot be read\n", argv[1]);
        return 1;
    }
    uint8_t sector[512];
    std::printf("%d\n", static_cast<int>(image.ReadSector(12, 6, 0, 1, 1, sector, sizeof sector)));
    return 0;
}
