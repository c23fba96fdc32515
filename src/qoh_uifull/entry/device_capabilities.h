#pragma once
// The Windows device-capabilities answers for a printer of this driver, computed afresh from the
// printer's description and the caller's DEVMODE, and the paper lists they share with the spooler's
// paper-name question.

#include "base/devmode.h"
#include "base/wintypes.h"
#include "settings/printer_description.h"

// The plot driver's private indices: the unit family of every paper, and the plot-driver file of the
// calling drawing program.
inline constexpr WORD IDSYSPAPERUNIT = 20480;
inline constexpr WORD IDSYSPRN = 20552;

// The paper-series filter: from the caller's DEVMODE when it is one of this driver's, else from the
// user's default DEVMODE of the printer, else every series but Japan. filter = {Iso, Ansi, Archi, Jis}.
void GetPaperFilter(HANDLE printer, int filter[4], const DEVMODEW* devMode, int* japan, int* media, int* isoA,
                    int* isoB);
// The number of papers of that filter; with an output, their names, 64 characters each.
int GetPaperNames(WCHAR* output, HANDLE printer, const int filter[4], int japan, int media, int isoA, int isoB);

// Loads the printer's description into a zeroed record (with its media source list when withMedia),
// merged with the printer's stored answers. The caller releases the lists (FreeDescriptionLists).
void LoadPrinterDescription(HANDLE printer, PrinterDescription* description, int withMedia);

DLLEXPORT DWORD DrvDeviceCapabilitiesEx(HANDLE printer, LPCWSTR deviceName, WORD capability, void* output,
                                        const DEVMODEW* devMode);
