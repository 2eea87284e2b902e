// d88cut: cuts the fixed extracts out of the first disk image of a D88 file.
#include "d88/D88File.h"
#include "driver/CutImage.h"
#include "driver/StandardError.h"
#include "driver/StandardOutput.h"
#include "driver/WriteAll.h"

// Lives for the whole run; its destructor closes the image at exit.
D88File g_d88;

int main(int argc, char** argv)
{
    PrepareStandardOutput();
    TakeWriteSignalsAsErrors();
    if (argc != 2) {
        // A program started with an empty argument vector has no name to show.
        const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "d88cut";
        PrintError("Usage: %s [d88file]\n", program);
        return EXIT_USAGE_OR_OPEN;
    }
    return CutImage(argv[1]);
}
