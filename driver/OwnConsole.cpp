/*
 * Decides from the caller's two facts alone, asking the system nothing.
 */
#include "driver/OwnConsole.h"

bool ShouldWaitBeforeClosing(unsigned processesOnConsole, bool inputIsTheConsole)
{
    // Counts of 0 and 2 both give false.
    return processesOnConsole == 1 && inputIsTheConsole;
}
