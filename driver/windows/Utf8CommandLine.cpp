/*
 * Replaces argc and argv with UTF-8 copies of the process's wide command line, measured in one
 * pass and converted in a second; if splitting, measuring or allocating fails, both stay as they
 * were.
 */
#include "driver/Utf8CommandLine.h"

#include <cstdlib>

#include <windows.h>
#include <shellapi.h>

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
        // The length includes the terminating NUL, so "ab" adds 3 bytes; 0 means failure and ends
        // the loop.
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
    // The texts start behind count + 1 pointers, the last one null: at byte 24 for two arguments
    // and 8-byte pointers.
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
