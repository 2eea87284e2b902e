// SPDX-License-Identifier: BSD-2-Clause
#include "driver/Outputs.h"

#include <cerrno>
#include <csignal>

#include "driver/Platform.h"

namespace {

// An extract's open file, with what is known of which file it is.
struct OutputFile {
    int descriptor;
    OutputIdentity known;
    FileIdentity identity;
    Reason unknown;  // why its identity is unknown
};


// Whether the stream writes into the opened file, of whatever kind: a
// pipe, a FIFO, a terminal and a socket mix what both write just as a file
// does. Only the null device keeps nothing, so both may write there.
bool LeadsTo(const StreamTarget& stream, const FileIdentity& opened)
{
    return stream.writes && stream.identityError == 0 && opened.kind != FileKind::NULL_DEVICE &&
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
           opened.kind == FileKind::OTHER;
}

// Which protected file the opened one is, or may be, as the refusal of
// the output; WRITTEN, for the writing to go on, when it is none.
ExtractResult ProtectedFileOf(const FileIdentity& opened, const ProtectedFiles& files, const char*& earlier,
                              Reason& reason)
{
    if (files.imageIsAFile && SameFile(opened, files.image)) {
        return ExtractResult::IS_THE_IMAGE;
    }
    if (LeadsTo(files.standardOutput, opened)) {
        return ExtractResult::IS_STANDARD_OUTPUT;
    }
    if (LeadsTo(files.standardError, opened)) {
        return ExtractResult::IS_STANDARD_ERROR;
    }
    const bool mayBeStandardOutput = MayLeadTo(files.standardOutput, opened);
    if (mayBeStandardOutput || MayLeadTo(files.standardError, opened)) {
        earlier = mayBeStandardOutput ? STANDARD_OUTPUT_NAME : STANDARD_ERROR_NAME;
        reason = ReasonOf(mayBeStandardOutput ? files.standardOutput.identityError : files.standardError.identityError);
        return ExtractResult::MAY_BE_EARLIER;
    }
    for (int32_t i = 0; i < files.earlierCount; ++i) {
        const EarlierOutput& output = files.earlier[i];
        if (output.known == OutputIdentity::UNKNOWN ||
            (output.known == OutputIdentity::KNOWN && SameFile(opened, output.identity))) {
            earlier = output.name;
            reason = output.unknown;
            return output.known == OutputIdentity::KNOWN ? ExtractResult::SAME_AS_EARLIER
                                                         : ExtractResult::MAY_BE_EARLIER;
        }
    }
    return ExtractResult::WRITTEN;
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

// Opens the file `name` for writing as WriteOutputFile says; WRITTEN when
// it is open in `file`, ready to be written, and otherwise the refusal or
// NOT_CREATED, with `madeEmpty` for a file made through a dangling link.
ExtractResult OpenOutputFile(const char* name, const ProtectedFiles& files, OutputFile& file, const char*& earlier,
                             Reason& reason, bool& madeEmpty)
{
    file = OutputFile{-1, OutputIdentity::UNKNOWN, FileIdentity{}, Reason{}};
    earlier = nullptr;
    Opened opened = Opened::EXISTING;
    const int descriptor = OpenWithoutEmptying(name, opened, reason);
    if (descriptor < 0) {
        return ExtractResult::NOT_CREATED;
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
            madeEmpty = opened == Opened::THROUGH_A_LINK;
            return ExtractResult::NOT_CREATED;
        }
        const ExtractResult kind = file.known == OutputIdentity::KNOWN ? ProtectedFileOf(file.identity, files, earlier, reason)
                                                                       : ExtractResult::WRITTEN;
        if (kind != ExtractResult::WRITTEN) {
            CloseUntouched(descriptor);
            return kind;
        }
        if (emptiable && !EmptyOutputDescriptor(descriptor, reason)) {
            CloseUntouched(descriptor);
            return ExtractResult::NOT_CREATED;
        }
    }
    file.descriptor = descriptor;
    return ExtractResult::WRITTEN;
}

}  // namespace

ExtractResult WriteOutputFile(const char* name, const uint8_t* bytes, size_t size, ProtectedFiles& files,
                              ExtractOutcome& extract)
{
    OutputFile file;
    const ExtractResult opening = OpenOutputFile(name, files, file, extract.earlier, extract.reason, extract.madeEmpty);
    if (opening != ExtractResult::WRITTEN) {
        return opening;
    }
    // From now on the file is one that this run has written, and no later
    // output may be written over it.
    if (files.earlierCount < CUT_ROW_COUNT) {
        files.earlier[files.earlierCount++] = EarlierOutput{name, file.known, file.identity, file.unknown};
    }
    Reason writeFailure;
    const bool written = WriteOutputDescriptor(file.descriptor, bytes, size, writeFailure);
    Reason closeFailure;
    const bool closed = CloseOutputDescriptor(file.descriptor, closeFailure);
    if (!written) {
        extract.reason = writeFailure;
        return ExtractResult::WRITE_FAILED;
    }
    if (!closed) {
        extract.reason = closeFailure;
        return ExtractResult::CLOSE_FAILED;
    }
    return ExtractResult::WRITTEN;
}

void PrepareStandardOutput()
{
    // Should the C library refuse, only the cost differs.
    (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
}

void TakeWriteSignalsAsErrors()
{
#ifdef SIGPIPE
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool WriteAll(std::FILE* stream, const void* bytes, size_t size, Reason& reason)
{
    const char* at = static_cast<const char*>(bytes);
    size_t left = size;
    while (left > 0) {
        ForgetLastFailure();
        // An unbuffered stream hands the bytes to the system at once and
        // counts those that it took, so the count is what reached the file.
        const size_t written = std::fwrite(at, 1, left, stream);
        at += written;
        left -= written;
        if (left == 0) {
            break;
        }
        // A write that took some bytes said nothing of why it took no more;
        // the next one tells. One that took none failed, and is made again
        // only when a signal interrupted it.
        if (written == 0 && (errno != EINTR || std::ferror(stream) == 0)) {
            reason = LastFailure();
            return false;
        }
        std::clearerr(stream);
    }
    return true;
}
