// SPDX-License-Identifier: BSD-2-Clause
// Fuzz target: any bytes as a D88 file, driven through every operation of
// the reader and through the tool's extraction walk.
//
// The input is the image itself. Its last bytes double as the parameters of
// the reads (IDs, lengths, the sector range), so that one input explores both
// the image and the ways of asking for its sectors.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "d88/D88File.h"
#include "d88build/Bytes.h"
#include "d88build/ScratchDir.h"
#include "driver/CutImage.h"

#include <unistd.h>

namespace {

// Enough for every run the parameters can ask for; ReadSectors never writes
// past the length it is given.
uint8_t g_runBuffer[1 << 16];

// Reads beyond the first few disks and IDs only repeat the same code on
// other bytes; capping them keeps each input fast.
constexpr int32_t MAX_DISKS_EXPLORED = 4;
constexpr int32_t MAX_IDS_PER_TRACK = 24;

struct Parameters {
    explicit Parameters(const uint8_t* data, size_t size)
    {
        for (size_t i = 0; i < sizeof bytes; ++i) {
            bytes[i] = i < size ? data[size - 1 - i] : 0;
        }
    }
    int32_t Byte(size_t i) const { return bytes[i % sizeof bytes]; }
    // A signed 16-bit value from two bytes, so that negative lengths occur.
    int32_t Signed16(size_t i) const { return static_cast<int16_t>(Byte(i) | (Byte(i + 1) << 8)); }
    uint8_t bytes[16];
};

std::string g_imagePath;

// The note of a miss names a cause exactly when a call that asked for
// `asked` bytes, 1 or more, delivered fewer; a call that looked for
// nothing (`asked` below 0) names none. The address limit is one cause.
void CheckMiss(const D88File& reader, int32_t delivered, int32_t asked)
{
    const bool missed = reader.LastMiss() != D88File::Miss::NONE;
    if ((asked > 0 ? missed != (delivered < asked) : missed && asked < 0) ||
        reader.StoppedAtAddressLimit() != (reader.LastMiss() == D88File::Miss::PAST_ADDRESS_LIMIT)) {
        std::abort();
    }
}

void ExploreReader(const Parameters& p)
{
    D88File reader;
    if (!reader.Open(g_imagePath.c_str())) {
        return;
    }
    reader.SetSectorRange(p.Byte(0) % 20, p.Byte(1) % 20);
    const int32_t disks = reader.GetDiskCount();
    for (int32_t disk = -1; disk <= disks && disk < MAX_DISKS_EXPLORED; ++disk) {
        reader.SelectDisk(disk);
        (void)reader.GetDiskName();
        (void)reader.GetMediaType();
        for (int32_t track = -1; track <= D88_MAX_TRACKS; ++track) {
            uint8_t ids[4 * MAX_IDS_PER_TRACK];
            const int32_t listed = reader.ReadTrackIds(track, ids, p.Byte(2) % static_cast<int32_t>(sizeof ids));
            // The call that also counts lists the same, and counts every
            // record that it listed.
            uint8_t counted[sizeof ids];
            int32_t records = 0;
            if (reader.ReadTrackIds(track, counted, p.Byte(2) % static_cast<int32_t>(sizeof ids), records) != listed ||
                std::memcmp(ids, counted, static_cast<size_t>(listed)) != 0 || records < listed / 4) {
                std::abort();
            }
            for (int32_t at = 0; at + 4 <= listed; at += 4) {
                const int32_t maxLength = p.Signed16(3) % 2048;
                const int32_t delivered =
                    reader.ReadSector(track, ids[at], ids[at + 1], ids[at + 2], ids[at + 3], g_runBuffer, maxLength);
                CheckMiss(reader, delivered, maxLength);
            }
            const int32_t delivered =
                reader.ReadSector(track, p.Byte(5), p.Byte(6), p.Byte(7), p.Byte(8) % 4, g_runBuffer, 256);
            CheckMiss(reader, delivered, 256);
            if (listed >= 4) {
                const int32_t length = p.Signed16(9) % static_cast<int32_t>(sizeof g_runBuffer);
                const int32_t n = p.Byte(11) % 26 - 1;
                // A size code outside 0 to 23 looks for nothing.
                CheckMiss(reader, reader.ReadSectors(track, ids[0], ids[1], ids[2], n, g_runBuffer, length),
                          n >= 0 && n <= D88_MAX_SIZE_CODE ? length : -1);
            }
        }
    }
    // Reopening the used object, and closing it twice.
    reader.Open(g_imagePath.c_str());
    reader.SelectDisk(0);
    reader.Open(nullptr);
    reader.Open(nullptr);
}

// The tool's whole run, the very code that its entry point runs.
void RunTheTool()
{
    // Kept for the whole process, as the program keeps its reader, so that
    // a run on a used reader is fuzzed too.
    static D88File reader;
    static RunOutcome outcome;
    (void)CutImage(reader, g_imagePath.c_str(), outcome);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Everything the target writes goes into a directory of its own, for
    // as long as the process lives.
    static const d88build::ScratchDir dir;
    if (chdir(dir.Path().c_str()) != 0) {
        std::perror("fuzz scratch directory");
        std::abort();
    }
    g_imagePath = (dir / "input.d88").string();
    // The walk's lines are of no interest here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::perror("stdout");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!d88build::WriteFile(g_imagePath, data, size)) {
        std::perror("fuzz input file");
        std::abort();
    }
    const Parameters parameters(data, size);
    ExploreReader(parameters);
    RunTheTool();
    return 0;
}
