// Writes the fuzz target's seed corpus into the directory given: small
// images made by the project's image builder, each showing one kind of file.
#include <cstdio>
#include <string>

#include "d88build/D88ImageBuilder.h"
#include "driver/CutTable.h"

using namespace d88build;

namespace {

// The tracks that the tool's table reads, and nothing else.
DiskImage TableTracks()
{
    DiskImage disk;
    disk.Name("seed");
    ForEachTableTrack([&disk](int32_t t) { disk.SetTrack(t, StandardTrack(t)); });
    return disk;
}

bool Write(const std::string& dir, const std::string& name, const Bytes& bytes)
{
    const std::string path = dir + "/" + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s DIRECTORY\n", argc > 0 ? argv[0] : "make_seed_corpus");
        return 1;
    }
    const std::string dir = argv[1];
    bool ok = true;

    const Bytes good = TableTracks().Build();
    ok &= Write(dir, "good.d88", good);

    DiskImage shuffled = TableTracks();
    ForEachTableTrack([&shuffled](int32_t t) { shuffled.SetTrack(t, Interleaved(shuffled.TrackAt(t))); });
    ok &= Write(dir, "shuffled.d88", shuffled.Build());

    std::vector<Bytes> disks;
    for (int k = 0; k < 3; ++k) {
        DiskImage small;
        small.Name("disk " + std::to_string(k)).MediaType(static_cast<uint8_t>(0x10 * k));
        small.SetTrack(0, StandardTrack(0, 4)).SetTrack(1, StandardTrack(1, 4));
        disks.push_back(small.Build());
    }
    ok &= Write(dir, "multi-disk.d88", Concat(disks));

    // Cut inside the run of the second extract.
    ok &= Write(dir, "truncated.d88", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3)));

    // Records that bend the rules: a count of 0, a lying data size, odd
    // sizes, a wrong size code, and track offsets that point nowhere.
    DiskImage odd;
    Track track = StandardTrack(12, 6);
    track[1].sectorCount = 0;
    track[2].storedDataSize = 8;
    track[3].data.resize(100);
    track[4].n = 3;
    track[5].data.resize(512);
    odd.SetTrack(12, track).SetTrack(13, StandardTrack(13, 2));
    odd.TrackOffset(14, 0x80000000u).TrackOffset(15, 0xFFFFFFF0u).TrackOffset(16, 1);
    ok &= Write(dir, "odd-records.d88", odd.Build());

    ok &= Write(dir, "zero-disk-size.d88", DiskImage().Name("zero").DiskSize(0).SetTrack(0, StandardTrack(0, 2)).Build());
    ok &= Write(dir, "short-header.d88", Bytes(687, 0));
    return ok ? 0 : 1;
}
