// Writes a sample D88 image: one disk of 80 tracks, each of sixteen 256-byte
// sectors whose contents name their track and sector ("trk012 sec01 +0\n"),
// so that what d88cut cuts out of it can be read in any hex viewer.
#include <cstdio>

#include "d88build/D88ImageBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s OUTPUT.d88\n", argc > 0 && argv[0] ? argv[0] : "make_sample_image");
        return 1;
    }
    const d88build::Bytes image = d88build::StandardDisk(80).Build();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
