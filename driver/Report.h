// SPDX-License-Identifier: BSD-2-Clause
// Every text that the tool prints, in every language that it speaks, and
// which line goes with which outcome: the run's lines on standard error and
// standard output, made from what the run did; the program's own answers
// (usage, help, version); the closing lines of a console window of the
// program's own; and the list of every message, against which the manual
// is checked. Each takes what decides whether it may be printed (standard
// error silenced, standard output's state) from the run's outcome, and the
// facts it picks its words by from the platform.
#ifndef DRIVER_REPORT_H
#define DRIVER_REPORT_H

#include <cstddef>

#include "driver/RunOutcome.h"

// The form in which a line of Japanese reaches whoever reads standard
// error: the fixed Shift-JIS bytes wherever it is a file or a pipe, where
// scripts and logs may compare them, and on a terminal of Shift-JIS; the
// same words in UTF-8 on a terminal or a console that shows UTF-8, and in
// EUC-JP on a terminal of EUC-JP; nothing on a terminal whose character set
// holds no Japanese, where the English line behind it says the same.
enum class JapaneseForm { SHIFT_JIS, UTF8, EUC_JP, NONE };
JapaneseForm JapaneseLineForm();

// --- The run's lines on standard error, none while it is silenced ------

// The fixed Japanese line and "d88cut: IMAGE: cannot open: REASON".
void TellOpenFailure(const RunOutcome& run);
// "d88cut: IMAGE: no disk image in the file".
void TellNoDiskImage(const RunOutcome& run);
// "d88cut: IMAGE: read error: REASON".
void TellReadError(const RunOutcome& run);
// The row's line; none for a row extracted in full.
void TellExtract(const RunOutcome& run, const ExtractOutcome& extract);
// "d88cut: IMAGE: does not look like a D88 image holding these extracts",
// for a file that held a disk header and no row's first sector.
void TellNotAnImage(const RunOutcome& run);
// "d88cut: standard output: ..." when its lines did not all arrive.
void TellStandardOutput(const RunOutcome& run);

// --- The run's lines on standard output --------------------------------

// Starts the run's lines: standard output leads where `contact` says, no
// line has been lost yet, and the error mark that a failed write of an
// earlier run left on the stream is cleared.
void BeginStandardOutput(RunOutcome& run, ImageContact contact);

// Prints "cutting ... NAME" and pushes it out at once, unless standard
// output may lead to the image or a line was lost already, so that it
// stands before anything that the row brings about later, also in a log
// that takes standard output and standard error together, and even if the
// process is killed before it ends. A line that is lost is noted in `run`.
void PrintCuttingLine(RunOutcome& run, const char* name);

// Pushes out whatever standard output still holds, and notes in `run`
// whether everything written to it arrived. True when it did, and it did
// not lead to the image.
bool FinishStandardOutput(RunOutcome& run);

// --- The program's own answers, before any run -------------------------

// "Usage: PROGRAM [d88file]" on standard error.
void TellUsage(const char* program);
// The line for an option that the program does not know, on standard error.
void TellUnrecognizedOption(const char* option);
// The help and the version on standard output; false, with the reason told
// on standard error, when they could not be written. The help is in
// Japanese for a user who reads it (UserLanguageIsJapanese), and gives a
// path in this system's form.
bool PrintHelp(const char* program);
bool PrintVersion(const char* version);

// The closing lines of a console window of the program's own, on standard
// error unless the run silenced it: where the extracts of a run that ended
// with `status` went (the current folder `folder`, or null where it cannot
// be told), or that nothing was written, then "Press Enter to close this
// window.", in Japanese where the user's language is.
void TellEndInOwnConsole(int status, bool japanese, const char* folder, bool silenced);

// --- The list of messages ----------------------------------------------

// Writes every message, one line each, with its parts as the manual names
// them (NAME, IMAGE, REASON, T, S, N, M and so on), into `out` of `size`
// bytes. Returns the length of the whole list, which is cut short where it
// does not fit, as snprintf does.
size_t ListMessages(char* out, size_t size);

#endif  // DRIVER_REPORT_H
