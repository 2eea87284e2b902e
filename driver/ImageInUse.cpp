#include "driver/ImageInUse.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "driver/RunState.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"

using d88::FileIdentity;
using d88::IdentifyDescriptor;
using d88::SameFile;

namespace {

// Whether writing to the descriptor could reach a file on a disk, which
// the image is: false for a stream that is closed, open for reading only
// (a standard stream that was closed when the run began leaves its number
// to the image, open for reading only, and writing to it fails and is told
// so), or leads to a terminal, a pipe or another device.
bool WritesToADiskFile(int descriptor)
{
#ifdef _WIN32
    const intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_DISK;
#else
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1) {
        return false;  // closed
    }
    struct stat status;
    // A stream whose kind cannot be told may be anything, the image too.
    return (flags & O_ACCMODE) != O_RDONLY &&
           (fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode) || S_ISBLK(status.st_mode));
#endif
}

// Where writing to the descriptor leads, as far as the image is concerned.
// A stream to a file on a disk that cannot be compared with the image, for
// either's identity is unknown, may be the image and is taken to be.
ImageContact ContactOf(int descriptor, bool& isAFile, FileIdentity& identity)
{
    isAFile = false;
    if (!WritesToADiskFile(descriptor)) {
        return ImageContact::NONE;
    }
    isAFile = IdentifyDescriptor(descriptor, identity) == 0;
    if (!isAFile || g_run.imageIdentityError != 0) {
        return ImageContact::MAY_BE_THE_IMAGE;
    }
    return SameFile(identity, g_run.protectedFiles.image) ? ImageContact::IS_THE_IMAGE : ImageContact::NONE;
}

}  // namespace

void TakeNoteOfTheImage()
{
    ProtectedFiles& files = g_run.protectedFiles;
    files = ProtectedFiles{};
    g_run.imageIdentityError = g_d88.IdentifyOpenFile(files.image);
    g_run.imageNoted = true;
    // Standard error first, so that nothing about standard output is told
    // into the image either. Descriptors 1 and 2 are standard output and
    // standard error on every system the tool is built for.
    g_run.standardErrorSilenced =
        ContactOf(2, files.standardErrorIsAFile, files.standardError) != ImageContact::NONE;
    g_run.standardOutputContact = ContactOf(1, files.standardOutputIsAFile, files.standardOutput);
}

bool GetProtectedFiles(ProtectedFiles& files, Reason& why)
{
    if (!g_run.imageNoted) {
        TakeNoteOfTheImage();
    }
    if (g_run.imageIdentityError != 0) {
        why = ReasonOf(g_run.imageIdentityError);
        return false;
    }
    files = g_run.protectedFiles;
    return true;
}

void TellNoDiskImage()
{
    if (g_d88.GetReadError() == 0) {
        PrintProblem(g_run.imagePath, "no disk image in the file\n");
    }
}

void TellReadErrorOnce()
{
    const int error = g_d88.GetReadError();
    if (error != 0 && !g_run.readErrorTold) {
        PrintProblem(g_run.imagePath, "read error: %s\n", ReasonOf(error).text);
        g_run.readErrorTold = true;
    }
}
