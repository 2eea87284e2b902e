#include "driver/ImageInUse.h"

#include <cerrno>

#include "driver/ConsoleLines.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"
#include "driver/StreamKind.h"

using d88::FileKind;
using d88::SameFile;

namespace {

// Whether writing to the stream leads into the image. A stream and an image
// whose identities are both known are compared, whatever kind of file
// each is. Where either is unknown, a stream that may reach a file on a
// disk may be the image and is taken to be, unless the image is known to
// be no such file.
ImageContact ContactOf(const CutRun& run, const StreamTarget& stream)
{
    if (!stream.writes) {
        return ImageContact::NONE;
    }
    const bool imageKnown = run.imageIdentityError == 0 && run.files.imageIsAFile;
    if (imageKnown && stream.identityError == 0) {
        return SameFile(stream.identity, run.files.image) ? ImageContact::IS_THE_IMAGE : ImageContact::NONE;
    }
    if (!stream.mayBeADiskFile) {
        return ImageContact::NONE;
    }
    if (run.imageIdentityError != 0) {
        return ImageContact::MAY_BE_THE_IMAGE;
    }
    if (!run.files.imageIsAFile) {
        return ImageContact::NONE;
    }
    const FileKind imageKind = run.files.image.kind;
    return imageKind == FileKind::DISK_FILE || imageKind == FileKind::DISK_DEVICE ? ImageContact::MAY_BE_THE_IMAGE
                                                                                   : ImageContact::NONE;
}

}  // namespace

void NoteStandardStreams(CutRun& run)
{
    // Standard error first: should the run be cut short in between, what
    // it can tell goes where it may.
    run.files.standardError = IdentifyStandardStream(2);
    run.files.standardOutput = IdentifyStandardStream(1);
}

void NoteTheImage(CutRun& run)
{
    ProtectedFiles& files = run.files;
    // The reader identified the file the moment it opened it, so this holds
    // whatever became of its stream since.
    const int error = run.reader.IdentifyOpenFile(files.image);
    files.imageIsAFile = error == 0;
    // A device that has no identity cannot be any file on a disk.
    run.imageIdentityError = error == ENODEV ? 0 : error;
    // Standard error first, so that nothing about standard output is told
    // into the image either. Descriptors 1 and 2 are standard output and
    // standard error on every system the tool is built for.
    run.outcome.standardErrorSilenced = ContactOf(run, files.standardError) != ImageContact::NONE;
    SilenceStandardError(run.outcome.standardErrorSilenced);
    BeginStandardOutput(ContactOf(run, files.standardOutput));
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
