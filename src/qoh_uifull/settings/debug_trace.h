#pragma once
// Trace lines of the settings model on the debugger output.

// Formats like printf (the format cut to 255 characters, the line to 767) and writes the line, followed
// by a line break, with OutputDebugStringW. Texts are taken in the ANSI code page.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
