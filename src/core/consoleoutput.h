#pragma once

#include <QString>
#include <cstdio>

// What the program writes on the terminal it was started from (--pdf, --print, --help).

// A Windows program with windows starts without standard output or error: when started
// from a console it takes that console's. Handles it already has (redirected to a file or
// a pipe, or Wine's terminal) are kept. Does nothing elsewhere.
void Console_Attach();

// Writes `text` on `stream` (stdout or stderr) at once: a Windows console gets it as wide
// characters, whatever its code page; anything else gets UTF-8.
void Console_Write(std::FILE *stream, const QString &text);
