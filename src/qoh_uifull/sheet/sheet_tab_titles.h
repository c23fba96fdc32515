#pragma once
// The tab titles of the document property sheet in the language of its settings.

#include <cstdint>

#include "base/wintypes.h"
#include "sheet/page_titles.h"
#include "sheet/property_sheet_context.h"

// Sets the text of each present page's tab (`pagePresent` by page kind) from the title table, in table
// order; the tab index counts only the present pages.
void SetSheetTabTitles(HWND tabs, PropertySheetContext& context, const PageTitleEntry* titles, int titleCount,
                       const std::int32_t* pagePresent);
