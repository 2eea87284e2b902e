// What a standard stream leads to, as far as writing into the image or an
// output is concerned, learnt once when the run begins.
#ifndef DRIVER_STREAMKIND_H
#define DRIVER_STREAMKIND_H

#include "d88/FileIdentity.h"

struct StreamTarget {
    // Open for writing: false for a stream that is closed or open for
    // reading only (a standard stream that was closed when the run began
    // leaves its number to the image, open for reading only, and writing
    // to it fails and is told so). A stream whose flags cannot be read is
    // taken to write; what it leads to decides.
    bool writes;
    int identityError;           // why the system would not tell which file it is, or 0
    d88::FileIdentity identity;  // when identityError is 0
    // Whether writing to it could reach a file on a disk, which the image
    // may be: false for a terminal, a pipe or another device. One whose
    // identity is unknown counts as a file unless the system tells by
    // other means that it is a terminal or a pipe.
    bool mayBeADiskFile;
};

// Asks the system once what the descriptor leads to.
StreamTarget IdentifyStandardStream(int descriptor);

#endif  // DRIVER_STREAMKIND_H
