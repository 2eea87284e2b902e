/*
 * Holds the one shared run state; BeginRun stores the path's pointer, not a copy.
 */
#include "driver/RunState.h"

#include <cstdio>

RunState g_run;

void BeginRun(const char* imagePath)
{
    g_run = RunState();
    g_run.imagePath = imagePath != nullptr ? imagePath : "image";
    std::clearerr(stdout);
}
