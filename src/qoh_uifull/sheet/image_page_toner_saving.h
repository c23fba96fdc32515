#pragma once
// The toner-saving question of the Image page: whether the printer (of the one model that can save toner)
// offers toner saving, asked once through the backchannel when the page starts.

#include <cstdint>

#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

// The model that can save toner.
inline constexpr std::int32_t kTonerSavingModel = 25;
// The settings' toner saving.
inline constexpr std::int32_t kTonerSavingOff = 1;
inline constexpr std::int32_t kTonerSavingOn = 2;

struct TonerSavingAnswer {
  bool answered = false;     // the printer was reached and answered
  std::int32_t offered = 0;  // 1: the printer offers toner saving
};

// Asks the printer at the host of the printer's data; unanswered without a host or when the query fails.
// Blocks for up to a minute.
TonerSavingAnswer QueryTonerSaving(PropertySheetContext& context, CWnd& page);
