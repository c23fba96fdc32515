#pragma once
// The property sheet engine behind PropertySheetW and the framework's CPropertySheet.

#include "ui/commctrl.h"

namespace winplat::ui {

// Builds the sheet and its tab, buttons and start page. The sheet ends with IDOK or IDCANCEL; a modal run
// answers that and whether a page was applied; a modeless one gives the sheet's window.
INT_PTR run_property_sheet(const PROPSHEETHEADERW& header, HWND* modeless_sheet, bool* saved);

}  // namespace winplat::ui
