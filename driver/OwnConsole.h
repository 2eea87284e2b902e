// A console window of the program's own, as Windows opens one when the
// program is started from Explorer (a double-click, or a file dropped onto
// it): the window closes the moment the program ends, so the run then ends
// with a line that says where the extracts went, and waits for Enter.
#ifndef DRIVER_OWNCONSOLE_H
#define DRIVER_OWNCONSOLE_H

// Whether to wait before the window closes: only when no other process
// shares the console (Explorer leaves none; a Command Prompt, PowerShell or
// a script that started the program shares it) and standard input is that
// console, so that there is someone to press Enter. `processesOnConsole`
// is 0 when the program has no console at all.
bool ShouldWaitBeforeClosing(unsigned processesOnConsole, bool inputIsTheConsole);

// On Windows, in a console of the program's own: prints where the extracts
// of a run that ended with `status` are, or that nothing was written, then
// "Press Enter to close this window." and waits. Elsewhere, and in a
// shared console, does nothing.
void EndRunInOwnConsole(int status);

#endif  // DRIVER_OWNCONSOLE_H
