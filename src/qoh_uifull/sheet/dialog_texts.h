#pragma once
// The texts of an option dialog of the sheet: its title and its table of {control, text id} rows, looked
// up in the language of the dialog's settings through the sheet's language module. Unit labels follow the
// settings' unit.

#include <cstdint>
#include <span>

#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

// A row's text id; kUnitText stands for the unit label of the settings ("mm" or "0.1 in").
struct DialogTextRow {
  std::int32_t controlId;
  std::int32_t textId;
};
inline constexpr std::int32_t kUnitText = -1;

inline constexpr std::int32_t kMillimetreText = 3058;
inline constexpr std::int32_t kTenthInchText = 3059;

// The unit label's text id for settings in millimetres (`unitsMm` nonzero) or tenths of an inch.
std::int32_t UnitTextId(std::int32_t unitsMm);

// The text of `textId` in the language of `settings`, through the context's printer and language module.
CString SheetText(PropertySheetContext& context, const DriverDevMode& settings, std::int32_t textId);

// Sets the dialog's title and every row's control text; a text that comes back empty leaves the template's.
void SetDialogTexts(CWnd& dialog, PropertySheetContext& context, const DriverDevMode& settings,
                    std::int32_t titleId, std::span<const DialogTextRow> rows);
