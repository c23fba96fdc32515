#pragma once
// The Basic page's printer queries: the one as the sheet opens, which stores what the printer answers for
// every page and shows the splash meanwhile, and the smaller one of the Refresh button, which renews the
// status, the feeders and the media lists.

#include <cstdint>

#include "settings/printer_description.h"
#include "sheet/printer_info_tree.h"
#include "sheet/printer_query_state.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

// What the query asks at start: stamp, status, printer information, inbox and feeders, the catalogues the
// printer has, and accounting and finisher unless the feed configuration is locked.
std::uint32_t StartupQueryFlags(const PrinterDescription& description, std::int32_t configurationLock);
// What Refresh asks: status and feeders, and the catalogues the printer has.
std::uint32_t RefreshQueryFlags(const PrinterDescription& description);

// The query as the page starts. Nothing is asked of a printer that cannot be queried, has no host, or whose
// automatic updates are off (for everyone or by this user). A failed query is reported to the user. True when
// the printer answered: its status and feeders are then in `query`.
bool RunStartupPrinterQuery(PropertySheetContext& context, CWnd& page, PrinterQueryState& query);

// The Refresh button: asks again, takes the answer (whatever the status) and rebuilds the tree keeping its
// expanded items. When the printer answered, rebuilds the description's media lists and resets a media
// source they no longer offer (telling the user), and answers true: the page then refills its media combos.
bool RunRefreshPrinterQuery(PropertySheetContext& context, CWnd& page, PrinterQueryState& query,
                            CPrinterInfoTree& tree);
