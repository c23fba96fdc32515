#pragma once
// The exports that hand the driver's DEVMODE to the other driver modules: the spooler's conversion (through
// the printer-interface front DLL), the copy back after the property sheet, the graphics DLL's validation
// with its page geometry, the definition record, a default DEVMODE and the colour profile query.

#include "base/devmode.h"
#include "base/wintypes.h"
#include "settings/page_geometry.h"
#include "settings/ui_def_record.h"

// The spooler's conversion modes.
inline constexpr DWORD kConvertDevMode = 1;          // CDM_CONVERT
inline constexpr DWORD kConvertDevMode351 = 2;       // CDM_CONVERT351
inline constexpr DWORD kConvertDriverDefault = 4;    // CDM_DRIVER_DEFAULT

// The DEVMODE formats the driver writes: the current one and that of the 3.51 spooler.
struct DevModeVersions {
  WORD driverVersion;
  WORD driverExtra;
  WORD driverVersion351;
  WORD driverExtra351;
};
inline constexpr DevModeVersions kDevModeVersions{0x400, 3780, 0x350, 3780};

// What ConvertDevModeByMode answers.
inline constexpr int kConversionFailed = 0;
inline constexpr int kConversionDone = 1;
inline constexpr int kConversionNotHandled = 2;  // the caller builds the default, or nothing applies

// Source into out in the size and version of `in` where that is smaller (without `in`: a plain copy of
// the source's dmSize + dmDriverExtra bytes). 1 when anything was copied.
int ConvertDevModeOutParts(const DEVMODEW* source, const DEVMODEW* in, DEVMODEW* out, int forceCopy);
// One conversion step by mode; failures set the last error (ERROR_INVALID_PARAMETER, or
// ERROR_INSUFFICIENT_BUFFER with the needed size in *size).
int ConvertDevModeByMode(const DEVMODEW* in, DEVMODEW* out, LONG* size, DWORD mode, const DevModeVersions* versions);

DLLEXPORT BOOL QohConvertDevMode(LPCWSTR printerName, const DEVMODEW* in, DEVMODEW* out, LONG* size, DWORD mode);
DLLEXPORT BOOL QohConvertDevModeOut(const DEVMODEW* source, const DEVMODEW* in, DEVMODEW* out, int forceCopy);
// The DEVMODE made valid for the printer without asking it (defaults, the printer's DEVMODE, then `in`
// when its stored form differs) into out (at least 3416 bytes) and the page geometry of the result.
// Answers the last merge's mask of refused fields; 0 without a printer or an output.
DLLEXPORT int ValidDevModeWithoutConnect(HANDLE printer, const DEVMODEW* in, DEVMODEW* out, PageGeometry* geometry);
// 1 with the definition record filled from the printer's definition file; 0 (the record untouched) when
// the file cannot be read.
DLLEXPORT int GetUIDefFile(HANDLE printer, UiDefRecord* out);
// The driver's default DEVMODE for the printer; 1.
DLLEXPORT int GetDefaultDevMode(HANDLE printer, DEVMODEW* out);
// There is no colour profile: 0.
DLLEXPORT int QohQueryColorProfile();
