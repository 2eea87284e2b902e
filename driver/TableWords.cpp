/*
 * Puts the cut table's size and names into words; both functions return static storage that
 * callers must not free.
 */
#include "driver/TableWords.h"

#include <cstdio>

#include "driver/CutTable.h"

const char* ExtractCountWord()
{
    static const char* const WORDS[] = {"no", "one", "two", "three", "four", "five",
                                        "six", "seven", "eight", "nine", "ten"};
    static char digits[16];
    // WORDS covers 0 to 10; a count of 11 comes back as "11".
    if (CUT_ROW_COUNT < static_cast<int32_t>(sizeof WORDS / sizeof WORDS[0])) {
        return WORDS[CUT_ROW_COUNT];
    }
    (void)std::snprintf(digits, sizeof digits, "%d", static_cast<int>(CUT_ROW_COUNT));
    return digits;
}

const char* ExtractNameList()
{
    // The table's names are short: the list fits many times over.
    static char list[CUT_ROW_COUNT * (sizeof cutTable[0].name + 6)];
    size_t used = 0;
    for (int32_t i = 0; i < CUT_ROW_COUNT; ++i) {
        // Three names A, B, C take "", ", " and " and ", giving "A, B and C".
        const char* separator = i == 0 ? "" : i + 1 == CUT_ROW_COUNT ? " and " : ", ";
        const int length = std::snprintf(list + used, sizeof list - used, "%s%s", separator, cutTable[i].name);
        // On truncation the list ends early, still terminated by snprintf.
        if (length < 0 || static_cast<size_t>(length) >= sizeof list - used) {
            break;
        }
        used += static_cast<size_t>(length);
    }
    return list;
}
