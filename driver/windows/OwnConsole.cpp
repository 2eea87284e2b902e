#include "driver/OwnConsole.h"

#include <cstdio>
#include <cstdlib>

#include <windows.h>

#include "driver/Messages.h"
#include "driver/RunOutcome.h"
#include "driver/StandardError.h"
#include "driver/CutTable.h"
#include "driver/TableWords.h"

namespace {

// The current folder, where the extracts are written, in UTF-8 as the
// messages take it; "the current folder" when it cannot be told.
const char* CurrentFolder()
{
    static char folder[3 * 32768];
    static wchar_t wide[32768];
    const DWORD length = GetCurrentDirectoryW(32768, wide);
    if (length == 0 || length >= 32768 ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, folder, sizeof folder, nullptr, nullptr) == 0) {
        return "the current folder";
    }
    return folder;
}

}  // namespace

void EndRunInOwnConsole(int status)
{
    DWORD processes[2];
    const DWORD count = GetConsoleProcessList(processes, 2);
    DWORD mode = 0;
    const bool inputIsTheConsole = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
    if (!ShouldWaitBeforeClosing(count, inputIsTheConsole)) {
        return;
    }
    // In the language that Windows itself speaks to this user; the console
    // shows the Japanese through its wide call, whatever its code page.
    const bool japanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    switch (status) {
    case EXIT_ALL_EXTRACTED:
        if (japanese) {
            PrintError(MESSAGE_ALL_WRITTEN_TO_JAPANESE, static_cast<int>(CUT_ROW_COUNT), CurrentFolder());
        } else {
            PrintError(MESSAGE_ALL_WRITTEN_TO, ExtractCountWord(), CurrentFolder());
        }
        break;
    case EXIT_INCOMPLETE:
        PrintError(japanese ? MESSAGE_SOME_WRITTEN_TO_JAPANESE : MESSAGE_SOME_WRITTEN_TO, CurrentFolder());
        break;
    default:
        PrintError("%s", japanese ? MESSAGE_NOTHING_WRITTEN_JAPANESE : MESSAGE_NOTHING_WRITTEN);
        break;
    }
    PrintError("%s", japanese ? MESSAGE_PRESS_ENTER_JAPANESE : MESSAGE_PRESS_ENTER);
    for (int c = std::getchar(); c != EOF && c != '\n';) {
        c = std::getchar();
    }
}

