// make_image: writes one of the images that the project makes.
//
//   make_image standard|interleaved|adversarial|decoy OUTPUT.d88
//   make_image without TRACK OUTPUT.d88
//   make_image chain MIB OUTPUT.d88
//   make_image seeds DIRECTORY
//
// `standard` is the sample image; `without` is the standard image without
// track index TRACK.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "images/MadeImages.h"

namespace {

bool Write(const std::string& path, const d88images::Bytes& bytes)
{
    if (!d88build::WriteFile(path, bytes)) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "Usage: %s standard|interleaved|adversarial|decoy OUTPUT.d88\n"
                 "       %s without TRACK OUTPUT.d88\n"
                 "       %s chain MIB OUTPUT.d88\n"
                 "       %s seeds DIRECTORY\n",
                 program, program, program, program);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "make_image";
    const std::string kind = argc >= 3 ? argv[1] : "";
    if (argc == 3 && kind == "standard") {
        return Write(argv[2], d88images::StandardImage()) ? 0 : 1;
    }
    if (argc == 3 && kind == "interleaved") {
        return Write(argv[2], d88images::InterleavedImage()) ? 0 : 1;
    }
    if (argc == 3 && kind == "decoy") {
        return Write(argv[2], d88images::DecoyImage()) ? 0 : 1;
    }
    if (argc == 3 && kind == "adversarial") {
        return Write(argv[2], d88images::AdversarialImage()) ? 0 : 1;
    }
    if (argc == 4 && kind == "without" && std::atoi(argv[2]) >= 0 && std::atoi(argv[2]) < 164) {
        return Write(argv[3], d88images::StandardImageWithout(std::atoi(argv[2]))) ? 0 : 1;
    }
    if (argc == 4 && kind == "chain" && std::atoi(argv[2]) > 0) {
        return Write(argv[3], d88images::CraftedChainImage(static_cast<size_t>(std::atoi(argv[2])))) ? 0 : 1;
    }
    if (argc == 3 && kind == "seeds") {
        bool ok = true;
        for (const d88images::Seed& seed : d88images::SeedImages()) {
            ok = Write(std::string(argv[2]) + "/" + seed.name, seed.bytes) && ok;
        }
        return ok ? 0 : 1;
    }
    return Usage(program);
}
