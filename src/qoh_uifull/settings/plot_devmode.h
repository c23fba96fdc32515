#pragma once
// CPlotDevMode: the rules that make the driver's DEVMODE from a printer description and fold a DEVMODE
// handed in by an application or the spooler into the driver's current one. It holds nothing; every
// operation works on records the caller owns.

#include <cstdint>

#include "base/wintypes.h"
#include "settings/driver_devmode.h"
#include "settings/page_geometry.h"
#include "settings/printer_description.h"

struct ConflictEntry;

// What the merge answers when the printer, a DEVMODE or the description is missing, and when its
// scratch record cannot be allocated: every public field it handles counts as refused.
inline constexpr DWORD kMergeRejectedAll = 0x1AF3F;
// Bit of the merge's answer when the colour adjustment had to be corrected.
inline constexpr DWORD kMergeColorAdjustmentCorrected = 0x20000000;

class CPlotDevMode {
 public:
  CPlotDevMode() = default;
  virtual ~CPlotDevMode() = default;

  // Fills the DEVMODE with the driver's defaults for the description. Without a description one is
  // loaded for the printer (from its model with loadFromModel, else the stored full description without
  // media) and released before returning. Nothing happens for a null printer or DEVMODE.
  void FillDefaults(HANDLE printer, DriverDevMode* devMode, BOOL loadFromModel, const PrinterDescription* description,
                    std::int32_t mode);
  // FillDefaults with the description, then the page geometry of the result when one is given.
  void FillDefaultsWithGeometry(HANDLE printer, DriverDevMode* devMode, PageGeometry* geometry,
                                const PrinterDescription* description);
  // The resolution that quality, print content and colour select in the description's table.
  void ApplyResolutionTable(HANDLE printer, DriverDevMode* devMode, const PrinterDescription* description);
  // 1 when every member lies within the system's limits; otherwise the bad members are replaced by the
  // defaults (a wrong size replaces the whole record) and the answer is 0. 0 for a null record.
  BOOL CheckColorAdjustment(COLORADJUSTMENT* adjustment);
  // Folds the input into the output with the description, choosing the paper from the printer's page-size
  // list for the input's paper series. Answers the dmFields-style mask of the refused public fields (and
  // kMergeColorAdjustmentCorrected); 0 leaves the output untouched when the input is not this driver's.
  DWORD MergePLOTDM(HANDLE printer, const DriverDevMode* input, DriverDevMode* output, PageGeometry* geometry,
                    const PrinterDescription* description, BOOL fromCaller);
  // The output made valid for the printer: its defaults for the printer's description (loaded through a
  // printer query with queryPrinter, else from what is stored) and their geometry, the printer's own
  // DEVMODE folded in, then the input when its stored form differs from the result. Answers the last
  // merge's mask (0 when none ran), or GetPrinterW's error code when the printer cannot be read; 0 for a
  // null printer or output. The input is read only within the size it gives itself.
  DWORD ValidateSetPLOTDM(HANDLE printer, const DEVMODEW* input, DriverDevMode* output, PageGeometry* geometry,
                          BOOL queryPrinter);
  // Brings the DEVMODE back in line with the current description, comparing features with the previous
  // one (null: the current); every change becomes a conflict entry. Answers the number of entries; the
  // entries (LocalAlloc'd, null when none) go to *conflicts for the caller to LocalFree. 0 for a null
  // printer, DEVMODE or current description.
  std::int32_t AdjustToDescription(HANDLE printer, DriverDevMode* devMode, PrinterDescription* current,
                                   PrinterDescription* previous, ConflictEntry** conflicts);
};

// The geometry of a DEVMODE: its paper in micrometres and the rectangle inside its margins.
void FillPageGeometry(const DriverDevMode& devMode, PageGeometry& geometry);
