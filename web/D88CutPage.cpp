// The page's way into the tool: the very run of the console program, on an
// image that the page has written into the in-memory file system, with the
// extracts left there for the page to offer.
#include <emscripten/emscripten.h>

#include "d88/D88File.h"
#include "driver/CutImage.h"
#include "driver/StandardOutput.h"
#include "driver/WriteAll.h"

// The page's reader, like the program's, lives for as long as the page.
D88File g_d88;
// What the last run did, for the page to show row by row.
RunOutcome g_outcome;

// Cuts the extracts of the image at `imagePath` into the current directory
// and returns the exit status that the console program would. The image is
// closed again, as the program closes it when it exits, so that the page
// can remove it.
extern "C" EMSCRIPTEN_KEEPALIVE int d88cut_run(const char* imagePath)
{
    const int status = CutImage(g_d88, imagePath, g_outcome);
    g_d88.Open(nullptr);
    return status;
}

int main()
{
    PrepareStandardOutput();
    TakeWriteSignalsAsErrors();
    return 0;
}
