// The extraction table told in words, for the texts that speak of the
// extracts as a whole: the help, and the closing line of a console window.
#ifndef DRIVER_TABLEWORDS_H
#define DRIVER_TABLEWORDS_H

#include <cstddef>

// The number of extracts as an English word ("five").
const char* ExtractCountWord();

// The extracts' names as an English list ("OP, OVER, END, DEMO1 and
// DEMO2").
const char* ExtractNameList();

#endif  // DRIVER_TABLEWORDS_H
