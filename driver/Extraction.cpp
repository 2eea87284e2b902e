#include "driver/Extraction.h"

#include <cerrno>
#include <cstring>

const CutEntry cutTable[6] = {
    {"OP", 12, 1, 0x1000},
    {"OVER", 34, 5, 0x3200},
    {"END", 49, 10, 0x1000},
    {"DEMO1", 26, 10, 0x2a00},
    {"DEMO2", 29, 3, 0x1a00},
    {"", 0, 0, 0},
};

uint8_t g_cutBuffer[CUT_BUFFER_SIZE];
std::FILE* g_outFile = nullptr;

namespace {

// The size code of the 256-byte sectors that every row is made of.
constexpr int32_t CUT_SIZE_CODE = 1;

const char* SystemReason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

}  // namespace

bool CutFile(const char* name, int32_t track, int32_t c, int32_t h, int32_t r, int32_t n,
             int32_t skip, int32_t length)
{
    // The table's rows always fit the buffer; anything else is refused
    // rather than written past its end.
    if (skip < 0 || length < 0 || skip > CUT_BUFFER_SIZE - length) {
        return false;
    }
    const int32_t wanted = skip + length;
    const int32_t delivered = g_d88.ReadSectors(track, c, h, r, n, g_cutBuffer, wanted);
    if (delivered <= 0) {
        // Nothing is created, so an extract left by an earlier run survives.
        std::fprintf(stderr, "d88cut: %s: track %d sector %d not found on the disk\n", name,
                     static_cast<int>(track), static_cast<int>(r));
        return false;
    }

    std::printf("cutting ... %s\n", name);
    // Past the delivered bytes the buffer still holds an earlier row's data
    // or part of the sector at which the run stopped; none of it belongs in
    // this extract.
    if (delivered < wanted) {
        std::memset(g_cutBuffer + delivered, 0, static_cast<size_t>(wanted - delivered));
    }

    g_outFile = std::fopen(name, "wb");
    if (g_outFile == nullptr) {
        std::fprintf(stderr, "d88cut: %s: cannot create the file: %s\n", name,
                     SystemReason(errno));
        return false;
    }
    errno = 0;
    const bool written = std::fwrite(g_cutBuffer + skip, 1, static_cast<size_t>(length),
                                     g_outFile) == static_cast<size_t>(length);
    const int writeError = errno;
    errno = 0;
    // Buffered bytes reach the file only here, so a full disk often shows
    // up at the close rather than at the write.
    const bool closed = std::fclose(g_outFile) == 0;
    const int closeError = errno;

    if (!written) {
        std::fprintf(stderr, "d88cut: %s: write failed: %s\n", name, SystemReason(writeError));
        return false;
    }
    if (!closed) {
        std::fprintf(stderr, "d88cut: %s: close failed: %s\n", name, SystemReason(closeError));
        return false;
    }
    if (delivered < wanted) {
        std::fprintf(stderr, "d88cut: %s: only %d of %d bytes read, rest zero-filled\n", name,
                     static_cast<int>(delivered), static_cast<int>(wanted));
        return false;
    }
    return true;
}

bool WalkCutTable()
{
    bool allComplete = true;
    for (const CutEntry* row = cutTable; row->size != 0; ++row) {
        // The table's track indexes are not negative, so halving by a shift
        // gives the cylinder and the lowest bit the head.
        const bool complete = CutFile(row->name, row->track, row->track >> 1, row->track & 1,
                                      row->sector, CUT_SIZE_CODE, 0, row->size);
        allComplete = allComplete && complete;
    }
    return allComplete;
}
