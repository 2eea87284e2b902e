// What reading costs: single sectors, the five runs and the whole extraction
// walk, on a standard image, on one whose tracks are interleaved, and on an
// adversarial image built to make every lookup scan as far as it can.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "d88/D88File.h"
#include "driver/Extraction.h"
#include "tests/support/D88ImageBuilder.h"
#include "tests/support/TestFiles.h"

D88File g_d88;

namespace {

using namespace d88test;

// The tracks that the tool's table reads.
const int TABLE_TRACKS[] = {12, 26, 27, 28, 29, 30, 34, 35, 36, 37, 49, 50};

struct Run {
    const char* name;
    int track, r, length;
};
const Run RUNS[] = {
    {"OP", 12, 1, 4096}, {"OVER", 34, 5, 12800}, {"END", 49, 10, 4096},
    {"DEMO1", 26, 10, 10752}, {"DEMO2", 29, 3, 6656},
};

Bytes StandardImage() { return StandardDisk(80).Build(); }

// Each track's sectors stored in the order 1, 3, 5, ..., 15, 2, 4, ..., 16.
Bytes InterleavedImage() { return InterleavedDisk(80).Build(); }

// Every track that the table reads holds 65,535 records, all claiming a
// sector count of 65,535; the sixteen wanted sectors come last, behind
// records of no or a few data bytes whose IDs match nothing, so that every
// lookup walks a full sector count of records.
Bytes AdversarialImage()
{
    constexpr int RECORDS = 65535;
    DiskImage disk;
    for (int t : TABLE_TRACKS) {
        Track track;
        track.reserve(RECORDS);
        for (int i = 0; i < RECORDS - 16; ++i) {
            track.push_back(Record(0xFF, 0xFF, 0xFF, 0xFF, RECORDS, Bytes(static_cast<size_t>(i % 4), 0)));
        }
        for (SectorRecord record : StandardTrack(t)) {
            record.sectorCount = RECORDS;
            track.push_back(record);
        }
        disk.SetTrack(t, track);
    }
    return disk.Build();
}

// The three images, written once to a scratch directory.
struct Images {
    Images()
        : standard(dir / "standard.d88"), interleaved(dir / "interleaved.d88"),
          adversarial(dir / "adversarial.d88"), outputs(dir / "out")
    {
        WriteFile(standard, StandardImage());
        WriteFile(interleaved, InterleavedImage());
        WriteFile(adversarial, AdversarialImage());
        std::filesystem::create_directory(outputs);
    }
    const std::filesystem::path& Path(int which) const
    {
        return which == 0 ? standard : which == 1 ? interleaved : adversarial;
    }
    ScratchDir dir;
    std::filesystem::path standard, interleaved, adversarial, outputs;
};

const Images& TheImages()
{
    static const Images images;
    return images;
}

const char* IMAGE_NAMES[] = {"standard", "interleaved", "adversarial"};

void OpenOrFail(D88File& reader, benchmark::State& state, int which)
{
    if (!reader.Open(TheImages().Path(which).string().c_str()) || !reader.SelectDisk(0)) {
        state.SkipWithError("cannot open the image");
    }
}

// One lookup of the last sector of track 12, the farthest scan on its track.
void BM_ReadSector(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    D88File reader;
    OpenOrFail(reader, state, which);
    uint8_t buffer[256];
    for (auto _ : state) {
        if (reader.ReadSector(12, 6, 0, 16, 1, buffer, 256) != 256) {
            state.SkipWithError("sector not read");
            break;
        }
        benchmark::DoNotOptimize(buffer);
    }
    state.SetLabel(IMAGE_NAMES[which]);
}

void BM_ReadSectors(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const Run& run = RUNS[state.range(1)];
    D88File reader;
    OpenOrFail(reader, state, which);
    static uint8_t buffer[CUT_BUFFER_SIZE];
    for (auto _ : state) {
        if (reader.ReadSectors(run.track, run.track >> 1, run.track & 1, run.r, 1, buffer, run.length) !=
            run.length) {
            state.SkipWithError("run not read in full");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * run.length);
    state.SetLabel(std::string(IMAGE_NAMES[which]) + " " + run.name);
}

// What the program does after parsing its command line: open, select, cut
// all five files into a scratch directory.
void BM_ExtractionWalk(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(TheImages().outputs);
    // The walk's cutting lines would only time the terminal, so they go
    // to /dev/null while it runs; the benchmark's report needs stdout back.
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    const std::string path = TheImages().Path(which).string();
    for (auto _ : state) {
        if (!g_d88.Open(path.c_str())) {
            state.SkipWithError("cannot open the image");
            break;
        }
        g_d88.SelectDisk(0);
        g_d88.SetSectorRange(1, 16);
        if (!WalkCutTable(path.c_str())) {
            state.SkipWithError("an extract was not written in full");
            break;
        }
    }
    g_d88.Open(nullptr);
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    close(devNull);
    std::filesystem::current_path(previous);
    state.SetLabel(IMAGE_NAMES[which]);
}

BENCHMARK(BM_ReadSector)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSectors)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractionWalk)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
