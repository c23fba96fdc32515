// The User preferences page in the document property sheet as ShowRealPreferencies shows it: its tab, and a
// language chosen there that retitles every tab and that the Basic page follows when it is shown again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "sheet/basic_page_ids.h"
#include "sheet/user_preferences_ids.h"
#include "sheet_test_support.h"

namespace {

using dialog_test::kGerman;
using winplat::ui::DialogSession;

using sheet_test::TabTitles;

class UserPreferencesSheetTest : public sheet_test::BasicPageSheetTest {};

TEST_F(UserPreferencesSheetTest, LanguageChosenOnThePageRetitlesTheSheetAndTheBasicPageFollows) {
  // English and German, the languages the printer's driver installs.
  StoreDescriptionWith({{offsetof(PrinterDescription, DefMask), 0x9}});
  devMode_->LanguageIndex = 0;
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& basic) {
    EXPECT_EQ(basic.text(IDC_BASIC_PAGE_SIZE_LABEL), Text(6190));
    const std::vector<std::u16string> titles = TabTitles(sheet);
    const auto at = std::find(titles.begin(), titles.end(), u"User Preferences");
    ASSERT_NE(at, titles.end());
    sheet.choose_tab(IDC_PROPSHEET_TAB, static_cast<int>(at - titles.begin()));
    DialogSession page = sheet.current_page();
    ASSERT_EQ(Items(page, IDC_PREFS_LANGUAGE), (std::vector<std::u16string>{u"English (UK)", u"Deutsch"}));
    page.choose(IDC_PREFS_LANGUAGE, 1);

    EXPECT_EQ(devMode_->LanguageIndex, kGerman);
    for (const std::u16string& title : TabTitles(sheet)) EXPECT_EQ(title.substr(0, 3), u"de ") << utf8(title);
    EXPECT_EQ(TabTitles(sheet).size(), titles.size());
    sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
    EXPECT_EQ(sheet.current_page().text(IDC_BASIC_PAGE_SIZE_LABEL), u"de 6190");
    sheet.cancel();
  });
}

}  // namespace
