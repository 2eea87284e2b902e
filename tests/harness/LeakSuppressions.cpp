// SPDX-License-Identifier: BSD-2-Clause
// The leaks that LeakSanitizer finds in the C library rather than in the
// program, linked into the program of a sanitized build alone. A test runs
// the program with an environment of its own, so the suppressions travel
// inside it rather than in LSAN_OPTIONS; and they are used quietly, since
// tests compare every byte of standard error.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions()
{
    // glibc's newlocale, under LOCPATH, keeps the list of folders that it
    // searched in memory that freelocale never gives back.
    return "leak:__argz_add_sep\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
