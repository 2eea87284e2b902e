#include "driver/OutputCalls.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

int OpenOutputDescriptor(const char* name, OutputCreation creation, OutputRefusal& refusal, Reason& reason)
{
    const int flags = creation == OutputCreation::EXISTING ? 0
                      : creation == OutputCreation::NEW    ? O_CREAT | O_EXCL
                                                           : O_CREAT;
    for (;;) {
        ForgetLastFailure();
        const int descriptor = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC | flags, 0666);
        if (descriptor >= 0) {
            return descriptor;
        }
        if (errno != EINTR) {
            refusal = errno == ENOENT   ? OutputRefusal::MISSING
                      : errno == EEXIST ? OutputRefusal::EXISTS
                                        : OutputRefusal::OTHER;
            reason = LastFailure();
            return -1;
        }
    }
}

OutputIdentity ExamineOutputDescriptor(int descriptor, d88::FileIdentity& identity, bool& emptiable, Reason& reason)
{
    uint64_t contents = 0;
    const int error = d88::IdentifyDescriptor(descriptor, identity, contents);
    if (error != 0) {
        reason = ReasonOf(error);
        return OutputIdentity::UNKNOWN;
    }
    emptiable = contents > 0;
    return OutputIdentity::KNOWN;
}

bool EmptyOutputDescriptor(int descriptor, Reason& reason)
{
    for (;;) {
        ForgetLastFailure();
        if (ftruncate(descriptor, 0) == 0) {
            return true;
        }
        if (errno != EINTR) {
            reason = LastFailure();
            return false;
        }
    }
}

bool WriteOutputDescriptor(int descriptor, const uint8_t* bytes, size_t size, Reason& reason)
{
    while (size > 0) {
        ForgetLastFailure();
        const ssize_t written = write(descriptor, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<size_t>(written);
            continue;
        }
        // A write that takes nothing and names no error leaves no room,
        // as GNU tools take it.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        reason = written < 0 ? LastFailure() : ReasonOf(ENOSPC);
        return false;
    }
    return true;
}

bool CloseOutputDescriptor(int descriptor, Reason& reason)
{
    // A close that a signal interrupted is not made again: the descriptor
    // is already given up, and another close could close another file.
    // Whether the data reached the file is then unknown, and that is told.
    ForgetLastFailure();
    if (close(descriptor) != 0) {
        reason = LastFailure();
        return false;
    }
    return true;
}
