#pragma once
// The Accounting button of the User preferences page: when it is enabled, and what a click opens: the
// advanced accounting window of the accounting DLL, after asking the DLL whether the printer's advanced
// accounting is available, or the driver's own accounting dialog.

#include <optional>

#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

// At the page's start: with basic accounting, or with advanced accounting the printer reported available.
bool AccountingButtonEnabledAtStart(const PrinterDescription& description);

// After the start, on every activation and after a profile: only printers whose settings travel in the job
// ticket (`TicDis`) change the button; nothing: it stays as it is. `hostKnown`: the page read the printer host.
std::optional<bool> AccountingButtonRefreshed(const PrinterDescription& description, const DriverDevMode& devMode,
                                              bool hostKnown);

// The click, over the page as the owner of what it shows. The accounting DLL is loaded for the click only.
void RunAccountingClick(CWnd& page, PropertySheetContext& context);
