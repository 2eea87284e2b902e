// SPDX-License-Identifier: BSD-2-Clause
// What reading costs: single sectors, the five runs and the whole extraction
// walk, on a standard image, on one whose tracks are interleaved, on an
// adversarial image whose tracks are as long as their sector counts allow,
// and on a crafted chain that every lookup walks nearly to its end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "d88/D88File.h"
#include "d88build/ScratchDir.h"
#include "driver/CutImage.h"
#include "images/MadeImages.h"

namespace {

using namespace d88images;
using d88build::ScratchDir;
namespace fs = std::filesystem;

void WriteImage(const fs::path& path, const d88images::Bytes& bytes)
{
    if (!d88build::WriteFile(path.string(), bytes)) {
        std::perror(path.string().c_str());
        std::abort();
    }
}

// The crafted chain, scaled down so that one repetition stays short; the
// cost per MiB is the same at any length.
constexpr size_t CHAIN_MEGABYTES = 4;

// The four images, written once to a scratch directory.
struct Images {
    Images()
        : standard(dir / "standard.d88"), interleaved(dir / "interleaved.d88"),
          adversarial(dir / "adversarial.d88"), chain(dir / "chain.d88"), outputs(dir / "out")
    {
        WriteImage(standard, StandardImage());
        WriteImage(interleaved, InterleavedImage());
        WriteImage(adversarial, AdversarialImage());
        WriteImage(chain, CraftedChainImage(CHAIN_MEGABYTES));
        std::filesystem::create_directory(outputs);
    }
    const std::filesystem::path& Path(int which) const
    {
        return which == 0 ? standard : which == 1 ? interleaved : which == 2 ? adversarial : chain;
    }
    ScratchDir dir;
    std::filesystem::path standard, interleaved, adversarial, chain, outputs;
};

const Images& TheImages()
{
    static const Images images;
    return images;
}

const char* IMAGE_NAMES[] = {"standard", "interleaved", "adversarial", "chain 4 MiB"};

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
    const CutEntry& run = cutTable[state.range(1)];
    D88File reader;
    OpenOrFail(reader, state, which);
    static uint8_t buffer[CUT_BUFFER_SIZE];
    for (auto _ : state) {
        if (reader.ReadSectors(run.track, run.track >> 1, run.track & 1, run.sector, 1, buffer, run.size) != run.size) {
            state.SkipWithError("run not read in full");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * run.size);
    state.SetLabel(std::string(IMAGE_NAMES[which]) + " " + run.name);
}

// What the program does after checking its command line, the very same
// code: open, select, cut all five files into a scratch directory.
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
    // The program's reader is one of static storage, kept off the stack.
    static D88File reader;
    static RunOutcome outcome;
    for (auto _ : state) {
        if (CutImage(reader, path.c_str(), outcome) != EXIT_ALL_EXTRACTED) {
            state.SkipWithError("an extract was not written in full");
            break;
        }
    }
    reader.Open(nullptr);
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    close(devNull);
    std::filesystem::current_path(previous);
    state.SetLabel(IMAGE_NAMES[which]);
}

BENCHMARK(BM_ReadSector)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSectors)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractionWalk)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
