// Every message that the tool can print, in one place: each format is a
// macro, so that the compiler still checks every call against it, and the
// table in Messages.cpp lists them all with the words that stand for their
// parts, as the manual writes them (the manual is checked against it).
#ifndef DRIVER_MESSAGES_H
#define DRIVER_MESSAGES_H

#include <cstddef>

// Lines of their own.
#define MESSAGE_CUTTING "cutting ... %s\n"
#define MESSAGE_USAGE "Usage: %s [d88file]\n"
#define MESSAGE_UNRECOGNIZED_OPTION "d88cut: unrecognized option '%s'\nTry 'd88cut --help' for more information.\n"

// What befell a file or a stream, behind "d88cut: SUBJECT: " (PrintProblem).
#define MESSAGE_CANNOT_OPEN "cannot open: %s\n"
#define MESSAGE_NO_DISK_IMAGE "no disk image in the file\n"
#define MESSAGE_NOT_AN_IMAGE "does not look like a D88 image holding these extracts\n"
#define MESSAGE_READ_ERROR "read error: %s\n"
#define MESSAGE_CUT_SHORT "only %d of %d bytes read, rest zero-filled%s\n"
#define MESSAGE_NOT_FOUND "track %d sector %d not found on the disk%s\n"
#define MESSAGE_PAST_ADDRESS_LIMIT " (past the 2 GiB that the reader addresses)"
#define MESSAGE_NOT_CREATED "cannot create the file: %s\n"
#define MESSAGE_MADE_NOT_WRITTEN "made the file it leads to, but cannot tell which file that is (%s); left empty, not written\n"
#define MESSAGE_WRITE_FAILED "write failed: %s\n"
#define MESSAGE_CLOSE_FAILED "close failed: %s\n"
#define MESSAGE_IS_THE_IMAGE "is the image file itself; not overwritten\n"
#define MESSAGE_IS_STANDARD_OUTPUT "is standard output; not written\n"
#define MESSAGE_IS_STANDARD_ERROR "is standard error; not written\n"
#define MESSAGE_SAME_AS_EARLIER "is the same file as %s; not written\n"
#define MESSAGE_MAY_BE_EARLIER "cannot be told apart from %s (%s); not written\n"
#define MESSAGE_STREAM_IS_THE_IMAGE "is the image file itself; not written\n"
#define MESSAGE_STREAM_MAY_BE_THE_IMAGE "cannot be told apart from the image file; not written\n"
#define MESSAGE_REASON "%s\n"

// The closing lines of a console window of the program's own (Windows).
#define MESSAGE_ALL_WRITTEN_TO "\nThe %s extracts were written to %s\n"
#define MESSAGE_SOME_WRITTEN_TO "\nNot every extract was written in full (see above); what was written is in %s\n"
#define MESSAGE_NOTHING_WRITTEN                                                                                     \
    "\nNothing was written. Drop a .d88 file onto d88cut.exe to cut it; the extracts then go into the folder that " \
    "Windows starts the program in.\n"
#define MESSAGE_PRESS_ENTER "Press Enter to close this window.\n"
// The same in Japanese, for a user whose display language is Japanese.
#define MESSAGE_ALL_WRITTEN_TO_JAPANESE "\n%d つのファイルをすべて %s に書き出しました。\n"
#define MESSAGE_SOME_WRITTEN_TO_JAPANESE "\n完全には書き出せなかったファイルがあります（上の表示を参照）。書き出したファイルは %s にあります。\n"
#define MESSAGE_NOTHING_WRITTEN_JAPANESE "\n何も書き出していません。.d88 ファイルを d88cut.exe にドロップすると切り出します。切り出したファイルは、Windows が決める作業フォルダーに書き出されます。\n"
#define MESSAGE_PRESS_ENTER_JAPANESE "Enter キーを押すとこのウィンドウが閉じます。\n"

// "The file cannot be opened." in Shift-JIS, the tool's own wording and
// bytes, and the same words in UTF-8, as this file and every Japanese text
// of the tool is written.
#define MESSAGE_OPEN_FAILURE_SHIFT_JIS                                  \
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76" \
    "\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.\n"
#define MESSAGE_OPEN_FAILURE_UTF8 "ファイルをオープンできません.\n"

// Writes every message, one line each, with its parts as the manual names
// them (NAME, IMAGE, REASON, T, S, N, M and so on), into `out` of `size`
// bytes. Returns the length of the whole list, which is cut short where it
// does not fit, as snprintf does.
size_t ListMessages(char* out, size_t size);

#endif  // DRIVER_MESSAGES_H
