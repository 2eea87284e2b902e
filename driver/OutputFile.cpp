#include "driver/OutputFile.h"

using d88::FileIdentity;
using d88::SameFile;

namespace {

// Whether the stream writes into the opened file, of whatever kind: a
// pipe, a FIFO, a terminal and a socket mix what both write just as a file
// does. Only the null device keeps nothing, so both may write there.
bool LeadsTo(const StreamTarget& stream, const FileIdentity& opened)
{
    return stream.writes && stream.identityError == 0 && opened.kind != d88::FileKind::NULL_DEVICE &&
           SameFile(opened, stream.identity);
}

// Whether the stream may write into the opened file though the system would
// not tell which file the stream is: a pipe or a terminal, which the run
// writes all the same, may be the very pipe, FIFO, terminal or device that
// was opened. A stream that may reach a file on a disk is kept from writing
// where it may reach the image, and a disk's file is none of those.
bool MayLeadTo(const StreamTarget& stream, const FileIdentity& opened)
{
    return stream.writes && stream.identityError != 0 && !stream.mayBeADiskFile &&
           opened.kind == d88::FileKind::OTHER;
}

// Which protected file the opened one is, or may be; OPENED for none.
OutputOpening ProtectedFileOf(const FileIdentity& opened, const ProtectedFiles& files, const char*& earlier,
                              Reason& reason)
{
    if (files.imageIsAFile && SameFile(opened, files.image)) {
        return OutputOpening::IS_THE_IMAGE;
    }
    if (LeadsTo(files.standardOutput, opened)) {
        return OutputOpening::IS_STANDARD_OUTPUT;
    }
    if (LeadsTo(files.standardError, opened)) {
        return OutputOpening::IS_STANDARD_ERROR;
    }
    const bool mayBeStandardOutput = MayLeadTo(files.standardOutput, opened);
    if (mayBeStandardOutput || MayLeadTo(files.standardError, opened)) {
        earlier = mayBeStandardOutput ? "standard output" : "standard error";
        reason = ReasonOf(mayBeStandardOutput ? files.standardOutput.identityError : files.standardError.identityError);
        return OutputOpening::MAY_BE_AN_EARLIER_OUTPUT;
    }
    for (int32_t i = 0; i < files.earlierCount; ++i) {
        const EarlierOutput& output = files.earlier[i];
        if (output.known == OutputIdentity::UNKNOWN ||
            (output.known == OutputIdentity::KNOWN && SameFile(opened, output.identity))) {
            earlier = output.name;
            reason = output.unknown;
            return output.known == OutputIdentity::KNOWN ? OutputOpening::IS_AN_EARLIER_OUTPUT
                                                         : OutputOpening::MAY_BE_AN_EARLIER_OUTPUT;
        }
    }
    return OutputOpening::OPENED;
}

// How an output's file came to be open.
enum class Opened {
    EXISTING,  // it was there
    CREATED,   // this call created it, new and empty
    // The name led to no file, as a symbolic link to a missing one does,
    // and opening it with creation made the file it leads to, or opened
    // one that appeared there a moment ago.
    THROUGH_A_LINK
};

// Opens `name` for writing without emptying it.
int OpenWithoutEmptying(const char* name, Opened& opened, Reason& reason)
{
    OutputRefusal refusal = OutputRefusal::OTHER;
    // An existing file is opened as it is; a missing one is created, and
    // should another have appeared in between, that one is opened.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int descriptor = OpenOutputDescriptor(name, OutputCreation::EXISTING, refusal, reason);
        if (descriptor >= 0 || refusal != OutputRefusal::MISSING) {
            opened = Opened::EXISTING;
            return descriptor;
        }
        descriptor = OpenOutputDescriptor(name, OutputCreation::NEW, refusal, reason);
        if (descriptor >= 0 || refusal != OutputRefusal::EXISTS) {
            opened = Opened::CREATED;
            return descriptor;
        }
    }
    // The name is there but leads to no file: opened with creation, it
    // makes the file it leads to, as a shell's `>` would. That file may
    // have appeared a moment ago under another name, so it is examined
    // like an existing one.
    opened = Opened::THROUGH_A_LINK;
    return OpenOutputDescriptor(name, OutputCreation::EITHER, refusal, reason);
}

void CloseUntouched(int descriptor)
{
    Reason ignored;  // nothing was written that could be lost
    (void)CloseOutputDescriptor(descriptor, ignored);
}

}  // namespace

OutputOpening OpenOutputFile(const char* name, const ProtectedFiles& files, OutputFile& file, const char*& earlier,
                             Reason& reason)
{
    file = OutputFile{-1, OutputIdentity::UNKNOWN, FileIdentity{}, Reason{}};
    earlier = nullptr;
    Opened opened = Opened::EXISTING;
    const int descriptor = OpenWithoutEmptying(name, opened, reason);
    if (descriptor < 0) {
        return OutputOpening::FAILED;
    }
    bool emptiable = false;
    file.known = ExamineOutputDescriptor(descriptor, file.identity, emptiable, file.unknown);
    // A file that did not exist a moment ago is none of the protected
    // files, and is empty, so it is written even when the system does not
    // tell which file it is; a later output that may be it is refused then.
    if (opened != Opened::CREATED) {
        if (file.known == OutputIdentity::UNKNOWN) {
            CloseUntouched(descriptor);
            reason = file.unknown;
            // Made through a link, it stays, since by now its name may
            // lead to another file; it is told so.
            return opened == Opened::THROUGH_A_LINK ? OutputOpening::MADE_BUT_UNKNOWN : OutputOpening::FAILED;
        }
        const OutputOpening kind = file.known == OutputIdentity::KNOWN ? ProtectedFileOf(file.identity, files, earlier, reason)
                                                                       : OutputOpening::OPENED;
        if (kind != OutputOpening::OPENED) {
            CloseUntouched(descriptor);
            return kind;
        }
        if (emptiable && !EmptyOutputDescriptor(descriptor, reason)) {
            CloseUntouched(descriptor);
            return OutputOpening::FAILED;
        }
    }
    file.descriptor = descriptor;
    return OutputOpening::OPENED;
}

bool WriteOutputFile(const OutputFile& file, const uint8_t* bytes, size_t size, Reason& reason)
{
    return WriteOutputDescriptor(file.descriptor, bytes, size, reason);
}

bool CloseOutputFile(const OutputFile& file, Reason& reason) { return CloseOutputDescriptor(file.descriptor, reason); }
