// SPDX-License-Identifier: BSD-2-Clause
// What the tool asks of the system it runs on, in one place: each system
// has one file of it, posix/Platform.cpp or windows/Platform.cpp, and the
// build takes one. The calls tell facts and do the system's part; the
// words that the tool prints are chosen from those facts elsewhere.
#ifndef DRIVER_PLATFORM_H
#define DRIVER_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "driver/RunOutcome.h"

// --- Which file a descriptor leads to ---------------------------------

// What kind of file an identity is of, as far as what is written to it can
// land in a file on a disk.
enum class FileKind : uint8_t {
    DISK_FILE,    // a file or a folder on a disk
    DISK_DEVICE,  // a block device: a disk, a partition or a loop device
    NULL_DEVICE,  // the null device, which keeps nothing that is written to it
    OTHER         // a pipe, a FIFO, a socket, a terminal or another character device
};

// Which file an open descriptor stands for, so that the run can tell when
// two of them lead to the very same file: by the same name, through a
// symbolic link or as a hard link, through two nodes of one device, or
// through a loop device and the file whose bytes it shows.
struct FileIdentity {
    // The device, or on Windows the volume serial number; 0 when the system
    // does not tell it (wine does not for the standard handles that it
    // hands on). No file of a real volume has 0 here.
    uint64_t volume;
    uint64_t file;  // the inode, or on Windows the file's ID on its volume
    FileKind kind = FileKind::DISK_FILE;
    // The number of the device that a device node stands for, so that two
    // nodes of one device are one; 0 for a file that is no device.
    uint64_t device = 0;
    // For a loop device, or a partition of one, the file whose bytes it
    // shows, by its volume and file number; `backed` is false for any other.
    bool backed = false;
    uint64_t backingVolume = 0;
    uint64_t backingFile = 0;
};

// Whether a volume and file number name the same file as another pair. A
// volume that is not told is taken to be on any volume: two files whose
// numbers match then count as one, so that the worst such a match can do
// is keep a file from being written, never let one be written over.
inline bool SameFileNumbers(uint64_t volumeA, uint64_t fileA, uint64_t volumeB, uint64_t fileB)
{
    return fileA == fileB && (volumeA == volumeB || volumeA == 0 || volumeB == 0);
}

// Whether writing through the one can change the bytes of the other: the
// very same file, two nodes of one device, a loop device and the file
// behind it, or two loop devices over one file.
inline bool SameFile(const FileIdentity& a, const FileIdentity& b)
{
    if (SameFileNumbers(a.volume, a.file, b.volume, b.file)) {
        return true;
    }
    if (a.device != 0 && a.device == b.device && a.kind == b.kind) {
        return true;
    }
    if (a.backed && SameFileNumbers(a.backingVolume, a.backingFile, b.volume, b.file)) {
        return true;
    }
    if (b.backed && SameFileNumbers(b.backingVolume, b.backingFile, a.volume, a.file)) {
        return true;
    }
    return a.backed && b.backed && SameFileNumbers(a.backingVolume, a.backingFile, b.backingVolume, b.backingFile);
}

// Each returns 0 and fills in `identity`, or returns an errno value:
// ENODEV for a console, a pipe or a device on Windows, which has no
// identity there, and which no file on a disk can be. A loop device whose
// file cannot be told gives the system's reason, for it may show any file.
// A descriptor is the C library's number of an open file (0 to 2 are the
// standard streams). The system is asked once; the identity holds all that
// the comparisons need.
int IdentifyDescriptor(int descriptor, FileIdentity& identity);
// The same, and `contents`: how many bytes a file on a disk holds, which
// emptying it would remove; 0 for anything else.
int IdentifyDescriptor(int descriptor, FileIdentity& identity, uint64_t& contents);

// --- What a standard stream leads to ----------------------------------

// What a standard stream leads to, as far as writing into the image or an
// output is concerned, learnt once when the run begins.
struct StreamTarget {
    // Open for writing: false for a stream that is closed or open for
    // reading only (a standard stream that was closed when the run began
    // leaves its number to the image, open for reading only, and writing
    // to it fails and is told so). A stream whose flags cannot be read is
    // taken to write; what it leads to decides.
    bool writes;
    int identityError;      // why the system would not tell which file it is, or 0
    FileIdentity identity;  // when identityError is 0
    // Whether writing to it could reach a file on a disk, which the image
    // may be: false for a terminal, a pipe or another device. One whose
    // identity is unknown counts as a file unless the system tells by
    // other means that it is a terminal or a pipe.
    bool mayBeADiskFile;
};

// Asks the system once what the descriptor leads to.
StreamTarget IdentifyStandardStream(int descriptor);

// --- An extract's file ------------------------------------------------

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
OutputIdentity ExamineOutputDescriptor(int descriptor, FileIdentity& identity, bool& emptiable, Reason& reason);

// Empties the file, which stands at its start.
bool EmptyOutputDescriptor(int descriptor, Reason& reason);

// Writes all `size` bytes, going on after a write that a signal interrupted
// or that took only part of them, as GNU tools do; false, with the reason
// of the write that took nothing.
bool WriteOutputDescriptor(int descriptor, const uint8_t* bytes, size_t size, Reason& reason);

// Closes the descriptor; false, with the reason, when the system says that
// what was written may not have reached the file. It is closed either way.
bool CloseOutputDescriptor(int descriptor, Reason& reason);

// --- Why a call failed ------------------------------------------------

// Forgets the failures of earlier calls, before a call whose failure is to
// be told by LastFailure.
void ForgetLastFailure();
// The reason of the last call that failed: on Windows the system's own
// error where the call set one, else the C library's errno.
Reason LastFailure();

// --- The console and the terminal -------------------------------------

// Where `stream`, standard output or standard error, is a console that
// takes characters rather than bytes (Windows), writes the UTF-8 message
// there as its characters, whatever the console's code page, and returns
// true; `wide` is room for `wideCount` of them. False, with nothing
// written, where the stream is a file, a pipe or a terminal that takes
// bytes, and for a message of plain ASCII or one that is no UTF-8, such as
// the fixed Shift-JIS line: those go as their bytes.
bool WriteToConsole(std::FILE* stream, const char* message, int length, wchar_t* wide, int wideCount);

// What standard error shows its bytes as: no terminal at all (a file or a
// pipe), or a terminal or a console whose characters are UTF-8 (a Windows
// console, which is written as characters, counts so), Shift-JIS, EUC-JP,
// or a character set without Japanese.
enum class TerminalCharacters { NOT_A_TERMINAL, UTF8, SHIFT_JIS, EUC_JP, NO_JAPANESE };
TerminalCharacters StandardErrorCharacters();

// --- The program on this system ---------------------------------------

// Where the user reads more of the program: its manual page, or the
// README.txt that lies beside the program (Windows).
enum class Documentation { MANUAL_PAGE, README_BESIDE_THE_PROGRAM };
Documentation WhereTheDocumentationIs();

// Whether the argument asks for the help in this platform's own form, on
// top of --help and -h (/? on Windows).
bool IsPlatformHelpOption(const char* argument);

// The character that separates a folder from a name in a path as this
// system's users write it: '\\' on Windows, '/' elsewhere.
char PathSeparator();

// Whether the user reads Japanese, as the system tells it: on Windows its
// display language is Japanese; elsewhere the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty names Japanese in UTF-8: it begins
// with "ja_JP." and its character set, up to any "@", is UTF-8 or UTF8 in
// any case (ja_JP.UTF-8, ja_JP.utf8).
bool UserLanguageIsJapanese();

// The command line as UTF-8 on every system. On Windows the C library's
// argument vector holds the arguments in the system's ANSI code page, in
// which a name with characters outside it, such as a Japanese one on a
// Western system, is lost; the system's own command line holds them all,
// and replaces `argc` and `argv`, kept for the whole run; should that fail,
// they stay as they are. Elsewhere the arguments are left as given,
// already the bytes of the names.
void TakeArgumentsAsUtf8(int& argc, char**& argv);

// --- A console window of the program's own ----------------------------
// Windows opens one when the program is started from Explorer (a
// double-click, or a file dropped onto it): the window closes the moment
// the program ends, so the run then ends with a line that says where the
// extracts went, and waits for Enter.

// Whether to wait before the window closes: only when no other process
// shares the console (Explorer leaves none; a Command Prompt, PowerShell or
// a script that started the program shares it) and standard input is that
// console, so that there is someone to press Enter. `processesOnConsole`
// is 0 when the program has no console at all.
inline bool ShouldWaitBeforeClosing(unsigned processesOnConsole, bool inputIsTheConsole)
{
    return processesOnConsole == 1 && inputIsTheConsole;
}

// Whether the program runs in such a console, and should wait; never
// outside Windows.
bool InAConsoleOfItsOwn();

// The current folder, where the extracts are written, in UTF-8 into
// `folder` of `size` bytes, through `wide`, room for `wideCount` of the
// system's characters; false when it cannot be told.
bool CurrentFolder(char* folder, size_t size, wchar_t* wide, size_t wideCount);

// Waits until the user presses Enter, or standard input ends.
void WaitForEnter();

#endif  // DRIVER_PLATFORM_H
