#pragma once
// The answers of the device-capabilities indices by family, for the export's dispatch. Each answers as the
// Windows contract asks: a count, a value, or 0; a null output asks for the count alone.

#include <cstdint>

#include "base/devmode.h"
#include "base/wintypes.h"
#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

// The caller's DEVMODE when it is one of this driver's (private part of 3780 bytes with "MDEP", layout
// 4096 and a whole stored part); null for none or another driver's.
const DriverDevMode* OwnDriverDevMode(const DEVMODEW* devMode);

// The user's per-user settings {language index, units (1 millimetres), show conflicts}; their defaults
// {0, 1, 0} when they cannot be read.
struct UserSettingsValues {
  std::int32_t language = 0;
  std::int32_t units = 1;
  std::int32_t showConflicts = 0;
};
UserSettingsValues ReadUserSettingsOrDefaults(HANDLE printer);

// DC_PAPERS, DC_PAPERSIZE, DC_PAPERNAMES, DC_MEDIAREADY and IDSYSPAPERUNIT, over the printer's paper list
// for the series filter of GetPaperFilter.
DWORD AnswerPaperCapability(HANDLE printer, WORD capability, void* output, const DEVMODEW* devMode);

// DC_FIELDS, DC_MINEXTENT, DC_MAXEXTENT, DC_DUPLEX, DC_ENUMRESOLUTIONS, DC_COPIES, DC_COLLATE and
// DC_COLORDEVICE, from the description.
DWORD AnswerDescriptionCapability(const PrinterDescription& description, WORD capability, void* output,
                                  const DEVMODEW* devMode);

// DC_BINS and DC_BINNAMES, from the description's media source list.
DWORD AnswerBinCapability(HANDLE printer, const PrinterDescription& description, WORD capability, void* output);
