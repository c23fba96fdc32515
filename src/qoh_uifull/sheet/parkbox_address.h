#pragma once
// The link "Open my Parkbox": the controller's web page of the job inbox, opened in the user's browser.

#include <string>
#include <string_view>

#include "sheet/printer_query_state.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

// The address of the inbox page on `host` (upper case). An IPv6 host goes in brackets, with its zone when
// `withZone` and a zone is known; with a job ticket the inbox name follows, percent-encoded.
std::u16string ParkboxAddress(std::u16string_view host, std::u16string_view zone, bool withZone, bool ticket,
                              std::u16string_view inboxName);

// Opens the inbox page of the page's host with the name in the inbox name combo. Windows XP needs the zone
// of a link-local host; later systems find it themselves. The host text becomes upper case.
void OpenParkbox(CWnd& page, PropertySheetContext& context, PrinterQueryState& query);
