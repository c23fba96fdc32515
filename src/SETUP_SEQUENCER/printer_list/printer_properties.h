#pragma once
// Opening the printer configuration dialog of a driver's user-interface library for an installed printer.

#include <cstdint>

#include "base/wintypes.h"

// The user-interface library's own language index for a setup language index 1 to 20 (0 for any other).
std::int32_t DriverLanguageCode(std::int32_t setupLanguage);

// Opens the printer, loads the library at `libraryPath` and calls its "ShowPrinterProperties" with the
// printer, the mapped language code and the parent window; returns when the user closed that dialog. An
// unknown printer, a missing library or a library without the export show nothing and report nothing.
void ShowDriverPrinterProperties(const WCHAR* printerName, std::int32_t setupLanguage, HWND parent,
                                 const WCHAR* libraryPath);
