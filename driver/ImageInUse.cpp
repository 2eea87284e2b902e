#include "driver/ImageInUse.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

#include "driver/CutFile.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"

namespace {

const char* g_path = "image";
FileIdentity g_identity = {0, 0};
int g_identityError = 0;  // why the image's identity is unknown, or 0
bool g_readErrorTold = false;

// Whether writing to the descriptor could reach the image. One that cannot
// be looked at is taken to be no file at all, which the image is not. A
// standard stream that was closed when the run began leaves its number to
// the image, open for reading only: writing to it fails, and is told so.
bool LeadsToTheImage(int descriptor)
{
    FileIdentity standardStream;
    if (g_identityError != 0 || IdentifyDescriptor(descriptor, standardStream) != 0 ||
        !SameFile(standardStream, g_identity)) {
        return false;
    }
#ifdef _WIN32
    return true;
#else
    const int flags = fcntl(descriptor, F_GETFL);
    return flags == -1 || (flags & O_ACCMODE) != O_RDONLY;
#endif
}

}  // namespace

void TakeNoteOfTheImage(const char* path)
{
    g_path = path;
    g_readErrorTold = false;
    g_identityError = g_d88.IdentifyOpenFile(g_identity);
    // Standard error first, so that nothing about standard output is told
    // into the image either. Descriptors 1 and 2 are standard output and
    // standard error on every system the tool is built for.
    SilenceStandardError(LeadsToTheImage(2));
    StandardOutputIsTheImage(LeadsToTheImage(1));
}

bool GetImageIdentity(FileIdentity& identity, Reason& why)
{
    if (g_identityError != 0) {
        why = ReasonOf(g_identityError);
        return false;
    }
    identity = g_identity;
    return true;
}

void TellNoDiskImage()
{
    if (g_d88.GetReadError() == 0) {
        PrintError("d88cut: %s: no disk image in the file\n", g_path);
    }
}

void TellReadErrorOnce()
{
    const int error = g_d88.GetReadError();
    if (error != 0 && !g_readErrorTold) {
        PrintError("d88cut: %s: read error: %s\n", g_path, ReasonOf(error).text);
        g_readErrorTold = true;
    }
}
