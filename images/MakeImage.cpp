// SPDX-License-Identifier: BSD-2-Clause
// d88cut_make_image: writes one of the images that the project makes.
//
//   d88cut_make_image standard|interleaved|adversarial|decoy OUTPUT.d88
//   d88cut_make_image without TRACK OUTPUT.d88
//   d88cut_make_image chain MIB OUTPUT.d88
//   d88cut_make_image seeds DIRECTORY
//
// `standard` is the sample image; `without` is the standard image without
// track index TRACK (0 to 163); `chain` is about MIB MiB long (1 to 4095).
// Any other arguments, such as a TRACK or MIB that is not a plain number in
// its range, print the usage and exit with status 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "d88/D88Layout.h"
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

// The whole of `text` as a decimal number from `lowest` to `highest`.
// Nothing else passes: no sign, no space, no other character before or
// after the digits, and no number out of range. atoi would take "abc" or
// "12x" for a number and so write an image that nobody asked for.
bool ParseNumber(const char* text, long lowest, long highest, long& number)
{
    if (*text < '0' || *text > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < lowest || value > highest) {
        return false;
    }
    number = value;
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
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "d88cut_make_image";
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
    long number = 0;
    if (argc == 4 && kind == "without" && ParseNumber(argv[2], 0, D88_MAX_TRACKS - 1, number)) {
        return Write(argv[3], d88images::StandardImageWithout(static_cast<int>(number))) ? 0 : 1;
    }
    // A disk's offsets and size are 32 bits wide, so a chain must stay
    // below 4 GiB.
    if (argc == 4 && kind == "chain" && ParseNumber(argv[2], 1, 4095, number)) {
        return Write(argv[3], d88images::CraftedChainImage(static_cast<size_t>(number))) ? 0 : 1;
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
