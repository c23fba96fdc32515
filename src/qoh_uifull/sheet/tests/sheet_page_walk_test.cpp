// One scripted run through the whole document property sheet as a user walks it: every page present, in tab
// order, each taking its turn as the active page, the tab titles, and a language chosen on the User
// preferences page that every page shows when it is activated again on the way back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sheet/about_page_ids.h"
#include "sheet/basic_page_ids.h"
#include "sheet/cut_size_page_ids.h"
#include "sheet/image_page_ids.h"
#include "sheet/layout_page_ids.h"
#include "sheet/stamping_page_ids.h"
#include "sheet/user_preferences_ids.h"
#include "sheet_test_support.h"
#include "ui/commctrl.h"

namespace {

using dialog_test::kGerman;
using sheet_test::TabTitles;
using winplat::ui::DialogSession;

// The language list names each language in its own words; this is German's.
constexpr UINT kGermanNameText = 6145;

// A page by its tab title and a control only it has.
struct PageMark {
  UINT title;
  int control;
};

class SheetPageWalkTest : public sheet_test::BasicPageSheetTest {
 protected:
  static std::vector<std::u16string> Titles(const std::vector<PageMark>& pages, const std::u16string& prefix) {
    std::vector<std::u16string> titles;
    for (const PageMark& page : pages) {
      titles.push_back(prefix.empty() ? Text(page.title) : prefix + winplat::from_utf8(std::to_string(page.title)));
    }
    return titles;
  }

  // Activates each tab in turn; the active page is the one the tab names.
  static void Walk(DialogSession& sheet, const std::vector<PageMark>& pages, const std::vector<int>& order) {
    for (const int tab : order) {
      SCOPED_TRACE(tab);
      sheet.choose_tab(IDC_PROPSHEET_TAB, tab);
      EXPECT_EQ(sheet.current(IDC_PROPSHEET_TAB), tab);
      DialogSession page = sheet.current_page();
      EXPECT_NE(GetDlgItem(page.handle(), pages[static_cast<std::size_t>(tab)].control), nullptr);
    }
  }
};

TEST_F(SheetPageWalkTest, EveryPageInTabOrderWithALanguageChangeOnTheWay) {
  // A folder keeps the finishing page (the test's own, on the cut size template), stamps with one chosen keep
  // the Stamping page; English and German are offered.
  dialogs_.answerPage = true;
  StoreDescriptionWith({{offsetof(PrinterDescription, FinisherAlwaysPresentBit0), 1},
                        {offsetof(PrinterDescription, StampExist), 1},
                        {offsetof(PrinterDescription, DefMask), (1 << 0) | (1 << kGerman)}});
  ASSERT_TRUE(CRegistryOperations(printer_).WriteStampValue(0, 2));
  const std::vector<PageMark> pages = {
      {6141, IDC_BASIC_TREE},        {6138, IDC_LAYOUT_KEEP_RATIO}, {6137, IDC_IMAGE_COLOUR},
      {3173, IDC_CUT_METHOD},        {6286, IDC_STAMP_CARET_BAR},   {3224, IDC_PREFS_LANGUAGE},
      {6446, IDC_ABOUT_MODEL},
  };
  constexpr int kPreferencesTab = 5;

  const int result = Show(0, [&](DialogSession& sheet) {
    EXPECT_EQ(TabTitles(sheet), Titles(pages, u""));
    Walk(sheet, pages, {0, 1, 2, 3, 4, 5, 6});

    sheet.choose_tab(IDC_PROPSHEET_TAB, kPreferencesTab);
    DialogSession preferences = sheet.current_page();
    const std::vector<std::u16string> languages = Items(preferences, IDC_PREFS_LANGUAGE);
    const auto german = std::find(languages.begin(), languages.end(), Text(kGermanNameText));
    ASSERT_NE(german, languages.end()) << "German is offered: its DLL stands beside the driver";
    preferences.choose(IDC_PREFS_LANGUAGE, static_cast<int>(german - languages.begin()));
    EXPECT_EQ(devMode_->LanguageIndex, kGerman);
    EXPECT_EQ(TabTitles(sheet), Titles(pages, u"de "));

    // Back the other way: each page shows the new language once it is active again.
    Walk(sheet, pages, {6, 5, 4, 3, 2, 1, 0});
    sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
    DialogSession layout = sheet.current_page();
    EXPECT_EQ(layout.text(IDC_LAYOUT_SCALE_GROUP), u"de 6196");
    EXPECT_EQ(layout.text(IDC_LAYOUT_WIDTH_RANGE), u"[ 10,0  ...  1000,0 ]") << "the colour model scales 0.1 to 10";
    sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
    EXPECT_EQ(sheet.current_page().text(IDC_BASIC_PAGE_SIZE_LABEL), u"de 6190");
    sheet.ok();
  });
  EXPECT_EQ(result, kSheetResultApplied);
  EXPECT_EQ(devMode_->LanguageIndex, kGerman);
}

}  // namespace
