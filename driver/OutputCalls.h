// The system's calls for an extract's file, one file of them per platform
// (posix/, windows/), so that the rules of opening an output, which no
// platform changes, are written once in OutputFile.cpp.
#ifndef DRIVER_OUTPUTCALLS_H
#define DRIVER_OUTPUTCALLS_H

#include <cstddef>
#include <cstdint>

#include "d88/FileIdentity.h"
#include "driver/SystemReason.h"

// How a name is opened: only if it exists, only if it does not (the file
// is then new and empty), or either.
enum class OutputCreation { EXISTING, NEW, EITHER };

// Why an opening failed, as far as the order of the attempts cares.
enum class OutputRefusal { MISSING, EXISTS, OTHER };

// Opens `name` for writing, not emptied, and returns the C library's
// descriptor of it; -1 with the reason and what kind of refusal it was.
int OpenOutputDescriptor(const char* name, OutputCreation creation, OutputRefusal& refusal, Reason& reason);

// How much is known of which file an output is.
enum class OutputIdentity {
    KNOWN,
    NO_DISK_FILE,  // a device that the system gives no identity, and no disk file can be
    UNKNOWN        // the system would not tell
};

// Which file the descriptor leads to, and whether it has contents to
// empty: only a file on a disk does, and a device or a pipe is written as
// it is. UNKNOWN, with the reason, when the call that tells both fails.
OutputIdentity ExamineOutputDescriptor(int descriptor, d88::FileIdentity& identity, bool& emptiable, Reason& reason);

// Empties the file, which stands at its start.
bool EmptyOutputDescriptor(int descriptor, Reason& reason);

// Writes all `size` bytes, going on after a write that a signal interrupted
// or that took only part of them, as GNU tools do; false, with the reason
// of the write that took nothing.
bool WriteOutputDescriptor(int descriptor, const uint8_t* bytes, size_t size, Reason& reason);

// Closes the descriptor; false, with the reason, when the system says that
// what was written may not have reached the file. It is closed either way.
bool CloseOutputDescriptor(int descriptor, Reason& reason);

#endif  // DRIVER_OUTPUTCALLS_H
