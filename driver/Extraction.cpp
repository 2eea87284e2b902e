#include "driver/Extraction.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/FileIdentity.h"
#include "driver/StandardOutput.h"

// Every row's run is read into this buffer from its first byte.
uint8_t g_cutBuffer[CUT_BUFFER_SIZE];
// The output file being written; between rows the last one, already closed.
std::FILE* g_outFile = nullptr;

namespace {

// Added to a row's line when the reader stopped at the last file position
// that it can hold.
const char ADDRESS_LIMIT_NOTE[] = " (past the 2 GiB that the reader addresses)";

// The image's path as the user gave it, for the read error line, and
// whether that line has been printed.
const char* g_imagePath = "image";
bool g_readErrorReported = false;

const char* SystemReason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

// A read error of the image is told once, in front of the line of the first
// row that it cut short, or of the first row at all when it came earlier.
void ReportReadErrorOnce()
{
    const int error = g_d88.GetReadError();
    if (error != 0 && !g_readErrorReported) {
        std::fprintf(stderr, "d88cut: %s: read error: %s\n", g_imagePath, SystemReason(error));
        g_readErrorReported = true;
    }
}

const char* AddressLimitNote()
{
    return g_d88.StoppedAtAddressLimit() ? ADDRESS_LIMIT_NOTE : "";
}

enum class OutputName { FREE, IS_THE_IMAGE, UNCHECKED };

// Whether opening `name` for writing would empty the image that is being
// read: the same name, a symbolic link to it or a hard link of it. When that
// cannot be told, `error` gets the system's reason.
OutputName CheckOutputName(const char* name, int& error)
{
    FileIdentity output;
    const int outputError = IdentifyPath(name, output);
    if (outputError == ENOENT) {
        return OutputName::FREE;  // nothing of that name yet
    }
    if (outputError != 0) {
        error = outputError;
        return OutputName::UNCHECKED;
    }
    FileIdentity image;
    const int imageError = IdentifyStream(g_d88.GetStream(), image);
    if (imageError != 0) {
        error = imageError;
        return OutputName::UNCHECKED;
    }
    return SameFile(output, image) ? OutputName::IS_THE_IMAGE : OutputName::FREE;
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
    ReportReadErrorOnce();
    if (delivered <= 0) {
        // Nothing is created, so an extract left by an earlier run survives.
        std::fprintf(stderr, "d88cut: %s: track %d sector %d not found on the disk%s\n", name,
                     static_cast<int>(track), static_cast<int>(r), AddressLimitNote());
        return false;
    }

    PrintCuttingLine(name);
    // Past the delivered bytes the buffer still holds an earlier row's data
    // or part of the sector at which the run stopped; none of it belongs in
    // this extract.
    if (delivered < wanted) {
        std::memset(g_cutBuffer + delivered, 0, static_cast<size_t>(wanted - delivered));
    }
    const char* const limitNote = AddressLimitNote();

    // Opening for writing empties the file, so the image must never be
    // opened this way, whatever name leads to it.
    int checkError = 0;
    switch (CheckOutputName(name, checkError)) {
    case OutputName::IS_THE_IMAGE:
        std::fprintf(stderr, "d88cut: %s: is the image file itself; not overwritten\n", name);
        return false;
    case OutputName::UNCHECKED:
        std::fprintf(stderr, "d88cut: %s: cannot create the file: %s\n", name, SystemReason(checkError));
        return false;
    case OutputName::FREE:
        break;
    }

    g_outFile = std::fopen(name, "wb");
    if (g_outFile == nullptr) {
        std::fprintf(stderr, "d88cut: %s: cannot create the file: %s\n", name,
                     SystemReason(errno));
        return false;
    }
    // The extract goes out in one block write, so the stream needs no
    // buffer of its own: no copy, no allocation.
    (void)std::setvbuf(g_outFile, nullptr, _IONBF, 0);
    errno = 0;
    const bool written = std::fwrite(g_cutBuffer + skip, 1, static_cast<size_t>(length),
                                     g_outFile) == static_cast<size_t>(length);
    const int writeError = errno;
    errno = 0;
    // On some systems the data reach the disk only now, so a full disk or a
    // failing medium may show up at the close rather than at the write.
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
        std::fprintf(stderr, "d88cut: %s: only %d of %d bytes read, rest zero-filled%s\n", name,
                     static_cast<int>(delivered), static_cast<int>(wanted), limitNote);
        return false;
    }
    return true;
}

bool WalkCutTable(const char* imagePath)
{
    g_imagePath = imagePath;
    g_readErrorReported = false;
    // An error met while the image was opened and its disk selected comes
    // before every row.
    ReportReadErrorOnce();
    bool allComplete = true;
    for (const CutEntry* row = cutTable; row->size != 0; ++row) {
        // The table's track indexes are not negative, so halving by a shift
        // gives the cylinder and the lowest bit the head.
        const bool complete = CutFile(row->name, row->track, row->track >> 1, row->track & 1,
                                      row->sector, CUT_SIZE_CODE, 0, row->size);
        allComplete = allComplete && complete;
    }
    // A run that met a read error is never complete, even if every row
    // somehow came out whole.
    return allComplete && g_d88.GetReadError() == 0;
}
