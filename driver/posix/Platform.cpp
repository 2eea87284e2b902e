// SPDX-License-Identifier: BSD-2-Clause
#include "driver/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#endif

// --- Which file a descriptor leads to ---------------------------------

namespace {

#ifdef __linux__

// Linux gives its devices fixed numbers; 1:3 is the null device.
bool IsNullDevice(dev_t device) { return major(device) == 1 && minor(device) == 3; }

// Whether the block device is a partition of a loop device: its folder in
// sysfs then lies in the loop device's, beside that one's own "loop".
bool IsPartitionOfALoopDevice(dev_t device)
{
    char path[96];
    (void)std::snprintf(path, sizeof path, "/sys/dev/block/%u:%u/../loop", major(device), minor(device));
    struct stat status;
    return stat(path, &status) == 0;
}

// The file whose bytes a loop device, or a partition of one, shows: the
// device's status holds its device and inode, and a partition answers for
// the loop device that it is part of. 0 when that is told, or when the
// device shows no file (a loop device with none attached, any other
// disk); otherwise the reason, since the device may then show any file.
int IdentifyBackingFile(int descriptor, dev_t device, FileIdentity& identity)
{
    // Filled in before the call, so that a checker that does not know the
    // call (valgrind) takes none of it for unset.
    struct loop_info64 status = {};
    errno = 0;
    if (ioctl(descriptor, LOOP_GET_STATUS64, &status) == 0) {
        identity.backed = true;
        identity.backingVolume = status.lo_device;
        identity.backingFile = status.lo_inode;
        return 0;
    }
    const int error = errno != 0 ? errno : EIO;
    if (error == ENXIO) {
        return 0;
    }
    // Other drivers do not know the call; a partition of a loop device
    // that did not answer for it cannot be seen through.
    if ((error == ENOTTY || error == EINVAL) && !IsPartitionOfALoopDevice(device)) {
        return 0;
    }
    return error;
}

#else

bool IsNullDevice(dev_t device)
{
    struct stat null;
    return stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && null.st_rdev == device;
}

// Only Linux is known to tell the file behind a device here.
int IdentifyBackingFile(int, dev_t, FileIdentity&) { return 0; }

#endif

}  // namespace

int IdentifyDescriptor(int descriptor, FileIdentity& identity, uint64_t& contents)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        return errno != 0 ? errno : EIO;
    }
    FileIdentity found{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
    contents = 0;
    if (S_ISBLK(status.st_mode)) {
        found.kind = FileKind::DISK_DEVICE;
        found.device = static_cast<uint64_t>(status.st_rdev);
        const int error = IdentifyBackingFile(descriptor, status.st_rdev, found);
        if (error != 0) {
            return error;
        }
    } else if (S_ISCHR(status.st_mode)) {
        found.kind = IsNullDevice(status.st_rdev) ? FileKind::NULL_DEVICE : FileKind::OTHER;
        found.device = static_cast<uint64_t>(status.st_rdev);
    } else if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        found.kind = FileKind::OTHER;
    } else if (S_ISREG(status.st_mode) && status.st_size > 0) {
        contents = static_cast<uint64_t>(status.st_size);
    }
    identity = found;
    return 0;
}

int IdentifyDescriptor(int descriptor, FileIdentity& identity)
{
    uint64_t contents = 0;
    return IdentifyDescriptor(descriptor, identity, contents);
}

// --- What a standard stream leads to ----------------------------------

StreamTarget IdentifyStandardStream(int descriptor)
{
    StreamTarget target{false, 0, FileIdentity{0, 0}, false};
    const int flags = fcntl(descriptor, F_GETFL);
    if ((flags == -1 && errno == EBADF) || (flags != -1 && (flags & O_ACCMODE) == O_RDONLY)) {
        return target;
    }
    target.writes = true;
    target.identityError = IdentifyDescriptor(descriptor, target.identity);
    if (target.identityError == 0) {
        const FileKind kind = target.identity.kind;
        target.mayBeADiskFile = kind == FileKind::DISK_FILE || kind == FileKind::DISK_DEVICE;
        return target;
    }
    // Without its identity, a terminal still answers for its settings, and
    // a pipe, a FIFO or a socket refuses to be sought in, which no file on
    // a disk and no disk does; neither can be the image. Asking where the
    // stream stands moves nothing.
    if (isatty(descriptor) == 1) {
        return target;
    }
    errno = 0;
    target.mayBeADiskFile = !(lseek(descriptor, 0, SEEK_CUR) == -1 && errno == ESPIPE);
    return target;
}

// --- An extract's file ------------------------------------------------

int OpenOutputDescriptor(const char* name, OutputCreation creation, OutputRefusal& refusal, Reason& reason)
{
    const int flags = creation == OutputCreation::EXISTING ? 0
                      : creation == OutputCreation::NEW    ? O_CREAT | O_EXCL
                                                           : O_CREAT;
    for (;;) {
        ForgetLastFailure();
        const int descriptor = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC | flags, 0666);
        if (descriptor >= 0) {
            return descriptor;
        }
        if (errno != EINTR) {
            refusal = errno == ENOENT   ? OutputRefusal::MISSING
                      : errno == EEXIST ? OutputRefusal::EXISTS
                                        : OutputRefusal::OTHER;
            reason = LastFailure();
            return -1;
        }
    }
}

OutputIdentity ExamineOutputDescriptor(int descriptor, FileIdentity& identity, bool& emptiable, Reason& reason)
{
    uint64_t contents = 0;
    const int error = IdentifyDescriptor(descriptor, identity, contents);
    if (error != 0) {
        reason = ReasonOf(error);
        return OutputIdentity::UNKNOWN;
    }
    emptiable = contents > 0;
    return OutputIdentity::KNOWN;
}

bool EmptyOutputDescriptor(int descriptor, Reason& reason)
{
    for (;;) {
        ForgetLastFailure();
        if (ftruncate(descriptor, 0) == 0) {
            return true;
        }
        if (errno != EINTR) {
            reason = LastFailure();
            return false;
        }
    }
}

bool WriteOutputDescriptor(int descriptor, const uint8_t* bytes, size_t size, Reason& reason)
{
    while (size > 0) {
        ForgetLastFailure();
        const ssize_t written = write(descriptor, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<size_t>(written);
            continue;
        }
        // A write that takes nothing and names no error leaves no room,
        // as GNU tools take it.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        reason = written < 0 ? LastFailure() : ReasonOf(ENOSPC);
        return false;
    }
    return true;
}

bool CloseOutputDescriptor(int descriptor, Reason& reason)
{
    // A close that a signal interrupted is not made again: the descriptor
    // is already given up, and another close could close another file.
    // Whether the data reached the file is then unknown, and that is told.
    ForgetLastFailure();
    if (close(descriptor) != 0) {
        reason = LastFailure();
        return false;
    }
    return true;
}

// --- Why a call failed ------------------------------------------------

void ForgetLastFailure() { errno = 0; }

Reason LastFailure() { return ReasonOf(errno); }

// --- The console and the terminal -------------------------------------

// A terminal here takes the message's bytes as they are.
bool WriteToConsole(std::FILE*, const char*, int, wchar_t*, int) { return false; }

TerminalCharacters StandardErrorCharacters()
{
    if (isatty(2) != 1) {
        return TerminalCharacters::NOT_A_TERMINAL;
    }
    // The terminal's character set is the one that the user's locale names.
    // It is read from a locale object of its own, so that the locale of the
    // process, which a caller of the run may have set, is never changed.
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        return TerminalCharacters::NO_JAPANESE;
    }
    const char* codeset = nl_langinfo_l(CODESET, user);
    TerminalCharacters characters = TerminalCharacters::NO_JAPANESE;
    if (codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0)) {
        characters = TerminalCharacters::UTF8;
    } else if (codeset != nullptr && (strcasecmp(codeset, "SHIFT_JIS") == 0 || strcasecmp(codeset, "SJIS") == 0 ||
                                      strcasecmp(codeset, "CP932") == 0 || strcasecmp(codeset, "WINDOWS-31J") == 0)) {
        characters = TerminalCharacters::SHIFT_JIS;
    } else if (codeset != nullptr && (strcasecmp(codeset, "EUC-JP") == 0 || strcasecmp(codeset, "EUCJP") == 0 ||
                                      strcasecmp(codeset, "EUC-JP-MS") == 0)) {
        characters = TerminalCharacters::EUC_JP;
    }
    freelocale(user);
    return characters;
}

// --- The program on this system ---------------------------------------

Documentation WhereTheDocumentationIs() { return Documentation::MANUAL_PAGE; }

bool IsPlatformHelpOption(const char*) { return false; }

char PathSeparator() { return '/'; }

bool UserLanguageIsJapanese()
{
    // The variables are looked at as the C library would choose among
    // them for the language of messages, without setting any locale.
    const char* name = nullptr;
    const char* const VARIABLES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* variable : VARIABLES) {
        name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0') {
            break;
        }
    }
    if (name == nullptr || name[0] == '\0' || std::strncmp(name, "ja_JP.", 6) != 0) {
        return false;
    }
    const char* const characters = name + 6;
    const size_t length = std::strcspn(characters, "@");
    return (length == 5 && strncasecmp(characters, "UTF-8", 5) == 0) ||
           (length == 4 && strncasecmp(characters, "UTF8", 4) == 0);
}

// The command line here is already the bytes that name the files.
void TakeArgumentsAsUtf8(int&, char**&) {}

// --- A console window of the program's own ----------------------------
// Only Windows opens one.

bool InAConsoleOfItsOwn() { return false; }

bool CurrentFolder(char*, size_t, wchar_t*, size_t) { return false; }

void WaitForEnter() {}
