// SPDX-License-Identifier: BSD-2-Clause
#include "driver/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

// --- Which file a descriptor leads to ---------------------------------

namespace {

// The bytes that the file holds; 0 where the system would not tell.
uint64_t SizeOf(HANDLE handle)
{
    LARGE_INTEGER size;
    return GetFileSizeEx(handle, &size) && size.QuadPart > 0 ? static_cast<uint64_t>(size.QuadPart) : 0;
}

}  // namespace

// Windows tells no file behind a device, and gives a device no identity at
// all, so every identity here is of a file on a disk.
int IdentifyDescriptor(int descriptor, FileIdentity& identity, uint64_t& contents)
{
    contents = 0;
    const intptr_t osHandle = _get_osfhandle(descriptor);
    if (osHandle == -1) {
        return EBADF;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(osHandle);
    // Only a file on a disk has an identity; a console or a pipe has none.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        return ENODEV;
    }
    // The volume serial number and the file's ID name one file on one
    // volume, whatever path or link led to it. The ID of 128 bits is asked
    // for first: it is also told for the standard handles that wine hands
    // on, for which the older call fails. Its two halves are folded into
    // one; on NTFS the upper half is zero and the lower the file index.
    FILE_ID_INFO id;
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
        uint64_t low = 0;
        uint64_t high = 0;
        for (int i = 0; i < 8; ++i) {
            low |= static_cast<uint64_t>(id.FileId.Identifier[i]) << (8 * i);
            high |= static_cast<uint64_t>(id.FileId.Identifier[8 + i]) << (8 * i);
        }
        identity = FileIdentity{id.VolumeSerialNumber, low ^ high};
        contents = SizeOf(handle);
        return 0;
    }
    // Systems before Windows 8 know only the older call.
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) {
        return EIO;
    }
    identity = FileIdentity{information.dwVolumeSerialNumber,
                            (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    contents = SizeOf(handle);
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
    const intptr_t handle = _get_osfhandle(descriptor);
    if (handle == -1) {
        return target;  // closed
    }
    target.writes = true;
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(reinterpret_cast<HANDLE>(handle));
    // A console, a pipe or another device has no identity here, and no
    // file on a disk can be it. A handle whose kind the system would not
    // tell may be anything.
    if (type == FILE_TYPE_DISK) {
        target.mayBeADiskFile = true;
        target.identityError = IdentifyDescriptor(descriptor, target.identity);
    } else if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        target.mayBeADiskFile = true;
        target.identityError = EIO;
    } else {
        target.identityError = ENODEV;
    }
    return target;
}

// --- An extract's file ------------------------------------------------

namespace {

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

}  // namespace

int OpenOutputDescriptor(const char* name, OutputCreation creation, OutputRefusal& refusal, Reason& reason)
{
    const DWORD disposition = creation == OutputCreation::EXISTING ? OPEN_EXISTING
                              : creation == OutputCreation::NEW    ? CREATE_NEW
                                                                   : OPEN_ALWAYS;
    // A new file whose descriptor cannot be made is removed again, by its
    // handle: the very file that was created, whatever its name is now.
    const DWORD access = GENERIC_WRITE | (creation == OutputCreation::NEW ? DELETE : 0);
    // Every kind of sharing, since the file may be the image, open for
    // reading by this very program.
    ForgetLastFailure();
    const HANDLE handle = CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        reason = LastFailure();
        refusal = error == ERROR_FILE_NOT_FOUND                                 ? OutputRefusal::MISSING
                  : error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? OutputRefusal::EXISTS
                                                                                : OutputRefusal::OTHER;
        return -1;
    }
    ForgetLastFailure();
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        reason = LastFailure();
        refusal = OutputRefusal::OTHER;
        if (creation == OutputCreation::NEW) {
            FILE_DISPOSITION_INFO deletion;
            deletion.DeleteFile = TRUE;
            (void)SetFileInformationByHandle(handle, FileDispositionInfo, &deletion, sizeof deletion);
        }
        CloseHandle(handle);
    }
    return descriptor;
}

OutputIdentity ExamineOutputDescriptor(int descriptor, FileIdentity& identity, bool& emptiable, Reason& reason)
{
    // A device has no identity and no contents; only a file on a disk has
    // either.
    emptiable = GetFileType(HandleOf(descriptor)) == FILE_TYPE_DISK;
    const int error = IdentifyDescriptor(descriptor, identity);
    if (error == 0) {
        return OutputIdentity::KNOWN;
    }
    if (error == ENODEV) {
        return OutputIdentity::NO_DISK_FILE;
    }
    reason = ReasonOf(error);
    return OutputIdentity::UNKNOWN;
}

bool EmptyOutputDescriptor(int descriptor, Reason& reason)
{
    ForgetLastFailure();
    if (!SetEndOfFile(HandleOf(descriptor))) {
        reason = LastFailure();
        return false;
    }
    return true;
}

// Through the system's own write: the C library's reports a write that took
// part of the bytes (the last room on a disk) as one that took none, and
// without the system's reason, while the system's call counts them truly
// and the next one says why it takes no more.
bool WriteOutputDescriptor(int descriptor, const uint8_t* bytes, size_t size, Reason& reason)
{
    const HANDLE handle = HandleOf(descriptor);
    while (size > 0) {
        // One call writes at most what a DWORD counts; extracts are far smaller.
        const DWORD chunk = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
        DWORD written = 0;
        ForgetLastFailure();
        const BOOL done = WriteFile(handle, bytes, chunk, &written, nullptr);
        bytes += written;
        size -= written;
        if (size > 0 && (!done || written == 0)) {
            reason = LastFailure();
            return false;
        }
    }
    return true;
}

bool CloseOutputDescriptor(int descriptor, Reason& reason)
{
    ForgetLastFailure();
    if (_close(descriptor) != 0) {
        reason = LastFailure();
        return false;
    }
    return true;
}

// --- Why a call failed ------------------------------------------------

namespace {

// The system's own message in English, as plain ASCII without its closing
// full stop; the error's number where there is no such message.
Reason WindowsReason(DWORD code)
{
    Reason reason;
    reason.error = 0;
    char message[sizeof reason.text];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), message, sizeof message, nullptr);
    while (length > 0 && (message[length - 1] == '\r' || message[length - 1] == '\n' ||
                          message[length - 1] == ' ' || message[length - 1] == '.')) {
        --length;
    }
    bool plain = length > 0;
    for (DWORD i = 0; i < length; ++i) {
        plain = plain && message[i] >= 0x20 && message[i] < 0x7F;
    }
    if (plain) {
        message[length] = '\0';
        (void)std::snprintf(reason.text, sizeof reason.text, "%s", message);
    } else {
        (void)std::snprintf(reason.text, sizeof reason.text, "Windows error %lu", static_cast<unsigned long>(code));
    }
    return reason;
}

}  // namespace

void ForgetLastFailure()
{
    errno = 0;
    SetLastError(0);
}

Reason LastFailure()
{
    const int error = errno;
    const DWORD code = GetLastError();
    return code != 0 ? WindowsReason(code) : ReasonOf(error);
}

// --- The console and the terminal -------------------------------------

namespace {

HANDLE StreamHandle(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

}  // namespace

bool WriteToConsole(std::FILE* stream, const char* message, int length, wchar_t* wide, int wideCount)
{
    bool plain = true;
    for (int i = 0; i < length; ++i) {
        plain = plain && static_cast<unsigned char>(message[i]) < 0x80;
    }
    DWORD mode = 0;
    const HANDLE console = StreamHandle(stream);
    if (plain || !GetConsoleMode(console, &mode)) {
        return false;
    }
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, message, length, wide, wideCount);
    DWORD written = 0;
    return count > 0 && WriteConsoleW(console, wide, static_cast<DWORD>(count), &written, nullptr) &&
           written == static_cast<DWORD>(count);
}

TerminalCharacters StandardErrorCharacters()
{
    // A console shows every character through its wide call (above), as
    // a terminal of UTF-8 would; a file or a pipe is no terminal.
    DWORD mode = 0;
    return GetConsoleMode(StreamHandle(stderr), &mode) ? TerminalCharacters::UTF8
                                                        : TerminalCharacters::NOT_A_TERMINAL;
}

// --- The program on this system ---------------------------------------

Documentation WhereTheDocumentationIs() { return Documentation::README_BESIDE_THE_PROGRAM; }

bool IsPlatformHelpOption(const char* argument) { return std::strcmp(argument, "/?") == 0; }

char PathSeparator() { return '\\'; }

// The language that Windows itself speaks to this user.
bool UserLanguageIsJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

void TakeArgumentsAsUtf8(int& argc, char**& argv)
{
    int count = 0;
    LPWSTR* const wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return;
    }
    // One block for the pointers and the texts, kept until the process ends.
    size_t bytes = (static_cast<size_t>(count) + 1) * sizeof(char*);
    bool converted = true;
    for (int i = 0; i < count && converted; ++i) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        converted = length > 0;
        bytes += static_cast<size_t>(length);
    }
    char* const block = converted ? static_cast<char*>(std::malloc(bytes)) : nullptr;
    if (block == nullptr) {
        LocalFree(wide);
        return;
    }
    char** const pointers = reinterpret_cast<char**>(block);
    char* text = block + (static_cast<size_t>(count) + 1) * sizeof(char*);
    for (int i = 0; i < count; ++i) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text, static_cast<int>(block + bytes - text),
                                               nullptr, nullptr);
        pointers[i] = text;
        text += length;
    }
    pointers[count] = nullptr;
    LocalFree(wide);
    argc = count;
    argv = pointers;
}

// --- A console window of the program's own ----------------------------

bool InAConsoleOfItsOwn()
{
    DWORD processes[2];
    const DWORD count = GetConsoleProcessList(processes, 2);
    DWORD mode = 0;
    const bool inputIsTheConsole = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
    return ShouldWaitBeforeClosing(count, inputIsTheConsole);
}

bool CurrentFolder(char* folder, size_t size, wchar_t* wide, size_t wideCount)
{
    const DWORD room = wideCount < 32768 ? static_cast<DWORD>(wideCount) : 32768;
    const int bytes = size < 0x7FFFFFFF ? static_cast<int>(size) : 0x7FFFFFFF;
    const DWORD length = GetCurrentDirectoryW(room, wide);
    return length != 0 && length < room && WideCharToMultiByte(CP_UTF8, 0, wide, -1, folder, bytes, nullptr, nullptr) != 0;
}

void WaitForEnter()
{
    for (int c = std::getchar(); c != EOF && c != '\n';) {
        c = std::getchar();
    }
}
