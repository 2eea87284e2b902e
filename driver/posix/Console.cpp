#include "driver/Console.h"

// A terminal here takes the message's bytes as they are.
bool WriteToConsole(const char*, int) { return false; }
