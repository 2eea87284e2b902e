// SPDX-License-Identifier: BSD-2-Clause
// Prints every message that d88cut can print, one a line, with its parts
// as the manual names them, for the check that the manual says them all.
#include <cstdio>

#include "driver/Report.h"

int main()
{
    char list[16384];
    const size_t length = ListMessages(list, sizeof list);
    if (length >= sizeof list) {
        (void)std::fputs("d88cut_messages: the list is longer than its buffer\n", stderr);
        return 1;
    }
    return std::fputs(list, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
