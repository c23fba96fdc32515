#pragma once
// The plot driver's private capability IDSYSPRN: the calling drawing program gets the current plot-driver
// file of this driver in its "Drv" folder, copied there by the outside program jivgdicp.exe when needed,
// and the plot driver's name.

#include <string>

#include "base/devmode.h"
#include "base/wintypes.h"

// The plot driver's name as the output receives it: "IP", then "jivgdi7" with its terminator (8-bit).
inline constexpr char kPlotDriverAnswer[] = "IPjivgdi7";
inline constexpr DWORD kPlotDriverAnswerBytes = sizeof kPlotDriverAnswer;
static_assert(kPlotDriverAnswerBytes == 10);
// The answer without an output buffer.
inline constexpr DWORD kPlotDriverQueryAnswer = 18;

// For the program of this process.
DWORD AnswerPlotDriverCapability(HANDLE printer, void* output, const DEVMODEW* devMode);

// For the drawing program at `hostProgram` (its full Windows path): 1 with the name written into the
// output, or 0 (output untouched) when the program has no "Drv" folder, or when it had no copy and the
// folder is not writable.
DWORD EnsureHostPlotDriver(const std::u16string& hostProgram, HANDLE printer, void* output, const DEVMODEW* devMode);
