#include "driver/WriteAll.h"

#include <cerrno>
#include <csignal>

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
