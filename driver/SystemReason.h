// Why a call of the system failed, as the text that the tool's messages
// show for REASON.
#ifndef DRIVER_SYSTEMREASON_H
#define DRIVER_SYSTEMREASON_H

struct Reason {
    // The errno value, for a reader that words the reason itself (the
    // page); 0 for a failure that the system told in its own terms.
    int error;
    char text[160];
};

// The text of an errno value; a failure that left none is told as EIO,
// the most general one.
Reason ReasonOf(int error);

// Forgets the failures of earlier calls, before a call whose failure is to
// be told by LastFailure.
void ForgetLastFailure();
// The reason of the last call that failed: on Windows the system's own
// error where the call set one, else the C library's errno.
Reason LastFailure();

#endif  // DRIVER_SYSTEMREASON_H
