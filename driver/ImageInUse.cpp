#include "driver/ImageInUse.h"

#include <cerrno>

#include "driver/ConsoleLines.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"
#include "driver/StreamKind.h"

using d88::FileIdentity;
using d88::IdentifyDescriptor;
using d88::SameFile;

namespace {

// Where writing to the descriptor leads, as far as the image is concerned.
// A stream to a file on a disk that cannot be compared with the image, for
// either's identity is unknown, may be the image and is taken to be. An
// image that is no file on a disk (a device) is none of them.
ImageContact ContactOf(const CutRun& run, int descriptor, bool& isAFile, FileIdentity& identity)
{
    isAFile = false;
    if (!MayWriteToADiskFile(descriptor)) {
        return ImageContact::NONE;
    }
    isAFile = IdentifyDescriptor(descriptor, identity) == 0;
    if (run.imageIdentityError != 0) {
        return ImageContact::MAY_BE_THE_IMAGE;
    }
    if (!run.files.imageIsAFile) {
        return ImageContact::NONE;
    }
    if (!isAFile) {
        return ImageContact::MAY_BE_THE_IMAGE;
    }
    return SameFile(identity, run.files.image) ? ImageContact::IS_THE_IMAGE : ImageContact::NONE;
}

}  // namespace

void NoteTheImage(CutRun& run)
{
    ProtectedFiles& files = run.files;
    // The reader identified the file the moment it opened it, so this holds
    // whatever became of its stream since.
    const int error = run.reader.IdentifyOpenFile(files.image);
    files.imageIsAFile = error == 0;
    // A device has no identity, and no file on a disk can be it.
    run.imageIdentityError = error == ENODEV ? 0 : error;
    // Standard error first, so that nothing about standard output is told
    // into the image either. Descriptors 1 and 2 are standard output and
    // standard error on every system the tool is built for.
    run.outcome.standardErrorSilenced =
        ContactOf(run, 2, files.standardErrorIsAFile, files.standardError) != ImageContact::NONE;
    SilenceStandardError(run.outcome.standardErrorSilenced);
    BeginStandardOutput(ContactOf(run, 1, files.standardOutputIsAFile, files.standardOutput));
}

void TellReadErrorOnce(CutRun& run)
{
    const int error = run.reader.GetReadError();
    // The outcome holds the error once it has been told.
    if (error != 0 && run.outcome.readError == 0) {
        run.outcome.readError = error;
        TellReadError(run.outcome);
    }
}
