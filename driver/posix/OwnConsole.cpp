#include "driver/OwnConsole.h"

// Only Windows opens a console window of the program's own.
void EndRunInOwnConsole(int) {}
