// SPDX-License-Identifier: BSD-2-Clause
#include "StreamFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <io.h>
#include <windows.h>

namespace d88 {

// Opens `path` for reading. A path in UTF-8, as the tool takes its command
// line, is opened through the system's wide calls, which know every name
// that Windows can hold, and past the old length limit of 260 characters
// as an absolute path marked as long. Any other path is one in the ANSI
// code page and is opened as it is.
std::FILE* OpenFileForReading(const char* path)
{
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) {
        return std::fopen(path, "rb");
    }
    wchar_t* const wide = static_cast<wchar_t*>(std::malloc(static_cast<size_t>(length) * sizeof(wchar_t)));
    if (wide == nullptr) {
        return std::fopen(path, "rb");
    }
    (void)MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, length);
    std::FILE* file = nullptr;
    const DWORD full = length >= MAX_PATH ? GetFullPathNameW(wide, 0, nullptr, nullptr) : 0;
    wchar_t* const marked = full > 0 ? static_cast<wchar_t*>(std::malloc((full + 4) * sizeof(wchar_t))) : nullptr;
    if (marked != nullptr && wcsncmp(wide, L"\\\\", 2) != 0) {
        std::memcpy(marked, L"\\\\?\\", 4 * sizeof(wchar_t));
        if (GetFullPathNameW(wide, full, marked + 4, nullptr) > 0) {
            file = _wfopen(marked, L"rb");
        }
    }
    if (file == nullptr) {
        file = _wfopen(wide, L"rb");
    }
    std::free(marked);
    std::free(wide);
    return file;
}

int DescriptorOf(std::FILE* file) { return _fileno(file); }

std::FILE* ReopenFile(std::FILE* file, int& error)
{
    const int descriptor = _dup(_fileno(file));
    if (descriptor < 0) {
        error = errno;
        return nullptr;
    }
    std::FILE* const reopened = _fdopen(descriptor, "rb");
    if (reopened == nullptr) {
        error = errno;
        (void)_close(descriptor);
    }
    return reopened;
}

int SeekFile(std::FILE* file, int64_t position)
{
    errno = 0;
    return _fseeki64(file, position, SEEK_SET) == 0 ? 0 : errno != 0 ? errno : EIO;
}

}  // namespace d88
