#pragma once
// The outside job hand-off program "jivfykcom.exe" of the driver's folder, started at the start-document
// event with the printer, its host, the hand-off block's name, the language index and the option mask.

#include <cstdint>
#include <string>

#include "base/wintypes.h"

inline constexpr char16_t kJobHandoffProgram[] = u"jivfykcom.exe";

// What StartJobHelper answers.
inline constexpr int kHelperDone = 1;  // ended with another exit code, or not within the time limit
inline constexpr int kHelperExit2 = 2;
inline constexpr int kHelperExit7 = 7;
inline constexpr int kHelperNotRun = 50;  // no host, no driver folder, or the program did not start

// The program's options: -P printer, -C host, -F block name (only when `mappingName` is given), -L language
// index, -M option mask; each as its letter, then the value in double quotes; one blank between them.
std::u16string JobHelperCommandLine(const std::u16string& printerName, const std::u16string& host,
                                    const std::u16string* mappingName, std::uint32_t languageIndex,
                                    std::uint32_t optionMask);

// Starts the program and waits for its end within the outside-program limit. The host is the printer's
// (printer data "DF5A4"), or with `useServerName` the print server's. A program still running at the limit
// is ended and its answer does not count: the block's hand-off is withdrawn. A program that cannot be
// started is reported as a module error. Answers kHelperDone, kHelperExit2, kHelperExit7 or kHelperNotRun;
// 1 as well when the printer's name cannot be read.
int StartJobHelper(HANDLE printer, int useServerName, const std::u16string& mappingName);
