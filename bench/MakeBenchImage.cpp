// Writes one of the benchmark's images to a file, for timing the whole
// program on it: standard, interleaved, adversarial, or chain MIB.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/BenchImages.h"

// The image is built whole before the output is opened, so a wrong command line leaves no file
// behind.
int main(int argc, char** argv)
{
    const char* kind = argc >= 3 ? argv[1] : "";
    d88bench::Bytes image;
    if (argc == 3 && std::strcmp(kind, "standard") == 0) {
        image = d88bench::StandardImage();
    } else if (argc == 3 && std::strcmp(kind, "interleaved") == 0) {
        image = d88bench::InterleavedImage();
    } else if (argc == 3 && std::strcmp(kind, "adversarial") == 0) {
        image = d88bench::AdversarialImage();
    } else if (argc == 4 && std::strcmp(kind, "chain") == 0 && std::atoi(argv[2]) > 0) {
        // Text that is no number gives 0 from atoi and falls through to the usage message.
        image = d88bench::CraftedChainImage(static_cast<size_t>(std::atoi(argv[2])));
    } else {
        std::fprintf(stderr, "Usage: %s standard|interleaved|adversarial|chain MIB OUTPUT.d88\n",
                     argc > 0 ? argv[0] : "make_bench_image");
        return 1;
    }
    // The output comes last in both forms: argv[2], or argv[3] for chain.
    const char* path = argv[argc - 1];
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return 1;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
    // Closing is tested first so that it also happens after a short write; it flushes, so a full
    // disk may show only here.
    if (std::fclose(out) != 0 || !written) {
        std::perror(path);
        return 1;
    }
    return 0;
}
