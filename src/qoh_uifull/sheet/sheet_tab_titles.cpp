/*
 * Walks the title table once and skips the pages that are absent, so each translated title lands
 * in the next tab. The context's languageModule is passed by address, so the language module
 * filled by one lookup serves the rest.
 */
#include "sheet/sheet_tab_titles.h"

#include "entry/translated_string.h"
#include "ui/commctrl.h"

void SetSheetTabTitles(HWND tabs, PropertySheetContext& context, const PageTitleEntry* titles, int titleCount,
                       const std::int32_t* pagePresent) {
  if (tabs == nullptr) return;
  int tab = 0;
  for (int i = 0; i < titleCount; ++i) {
    const PageTitleEntry& entry = titles[i];
    if (!pagePresent[entry.kind]) continue;
    CString title;
    LoadTranslatedString(title, static_cast<UINT>(entry.titleId), context.devMode->LanguageIndex, context.printer,
                         &context.languageModule);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(title.GetString());
    SendMessageW(tabs, TCM_SETITEMW, static_cast<WPARAM>(tab++), reinterpret_cast<LPARAM>(&item));
  }
}
