// The console program's lines, each made from what the run did: the
// open failure, the image's own lines, one line for a row that was not
// extracted in full, and the line about standard output.
#ifndef DRIVER_CONSOLELINES_H
#define DRIVER_CONSOLELINES_H

#include "driver/RunOutcome.h"

// The fixed Shift-JIS line and "d88cut: IMAGE: cannot open: REASON".
void TellOpenFailure(const RunOutcome& run);
// "d88cut: IMAGE: no disk image in the file".
void TellNoDiskImage(const RunOutcome& run);
// "d88cut: IMAGE: read error: REASON".
void TellReadError(const RunOutcome& run);
// The row's line on standard error; none for a row extracted in full.
void TellExtract(const ExtractOutcome& extract);
// "d88cut: IMAGE: does not look like a D88 image holding these extracts",
// for a file that held a disk header and no row's first sector.
void TellNotAnImage(const RunOutcome& run);
// "d88cut: standard output: ..." when its lines did not all arrive.
void TellStandardOutput(const RunOutcome& run);

#endif  // DRIVER_CONSOLELINES_H
