#include "driver/CutFile.h"

#include <cstring>

#include "driver/ImageInUse.h"
#include "driver/OutputFile.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"
#include "driver/WriteAll.h"

uint8_t g_cutBuffer[CUT_BUFFER_SIZE];
std::FILE* g_outFile = nullptr;

namespace {

// Added to a row's line when a byte that its run needed lies past the last
// file position that the reader holds.
const char* AddressLimitNote()
{
    return g_d88.StoppedAtAddressLimit() ? " (past the 2 GiB that the reader addresses)" : "";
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
    TellReadErrorOnce();
    if (delivered <= 0) {
        // Nothing is created, so an extract left by an earlier run survives.
        PrintProblem(name, "track %d sector %d not found on the disk%s\n", static_cast<int>(track),
                   static_cast<int>(r), AddressLimitNote());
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

    ProtectedFiles protectedFiles;
    Reason reason;
    // When it cannot be told which file the image is, no output can be
    // told apart from it, so none is opened.
    const OutputOpening opening = GetProtectedFiles(protectedFiles, reason)
                                      ? OpenOutputFile(name, protectedFiles, g_outFile, reason)
                                      : OutputOpening::FAILED;
    switch (opening) {
    case OutputOpening::IS_THE_IMAGE:
        PrintProblem(name, "is the image file itself; not overwritten\n");
        return false;
    // Written through both, the stream's lines and the extract would land
    // in each other.
    case OutputOpening::IS_STANDARD_OUTPUT:
        PrintProblem(name, "is standard output; not written\n");
        return false;
    case OutputOpening::IS_STANDARD_ERROR:
        PrintProblem(name, "is standard error; not written\n");
        return false;
    case OutputOpening::FAILED:
        PrintProblem(name, "cannot create the file: %s\n", reason.text);
        return false;
    case OutputOpening::OPENED:
        break;
    }

    Reason writeFailure;
    const bool written = WriteAllBinary(g_outFile, g_cutBuffer + skip, static_cast<size_t>(length), writeFailure);
    // On some systems the data reach the disk only now, so a full disk or a
    // failing medium may show up at the close rather than at the write. A
    // close that a signal interrupted is not made again: the descriptor is
    // already given up, and another close could close another file. Whether
    // the data reached the file is then unknown, so the extract is told as
    // not written in full.
    ForgetLastFailure();
    const bool closed = std::fclose(g_outFile) == 0;
    const Reason closeFailure = LastFailure();

    if (!written) {
        PrintProblem(name, "write failed: %s\n", writeFailure.text);
        return false;
    }
    if (!closed) {
        PrintProblem(name, "close failed: %s\n", closeFailure.text);
        return false;
    }
    if (delivered < wanted) {
        PrintProblem(name, "only %d of %d bytes read, rest zero-filled%s\n", static_cast<int>(delivered),
                   static_cast<int>(wanted), limitNote);
        return false;
    }
    return true;
}
