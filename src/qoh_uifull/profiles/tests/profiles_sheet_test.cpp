// The Templates dialog as the document property sheet opens it from the User preferences page: a template
// applied there reaches the sheet's pages and the settings the sheet hands back.

#include <gtest/gtest.h>

#include <string>

#include "entry/product_dialogs.h"
#include "profiles/profiles_dialog.h"
#include "profiles/profiles_dialog_ids.h"
#include "settings/registry_operations.h"
#include "sheet/basic_page_ids.h"
#include "sheet/tests/sheet_test_support.h"
#include "sheet/user_preferences_ids.h"

namespace {

using winplat::ui::DialogSession;

// Opens the full document property sheet with the product's dialog requests installed, so the
// Templates button opens the real dialog.
class ProfilesInSheet : public sheet_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // The requests that were installed before are kept and put back in TearDown.
    previous_ = InstallDialogs(&ProductDialogRequests());
    // The printer description is stored with ProfilShow at 2 before any sheet is shown.
    StoreDescriptionWith({{offsetof(PrinterDescription, ProfilShow), 2}});
  }
  void TearDown() override {
    InstallDialogs(previous_);
    SheetTest::TearDown();
  }

  // The tab whose page holds the control, chosen; -1: none.
  static int ChooseTabWith(DialogSession& sheet, int control) {
    // Tabs are chosen one by one because only the current page's window is searched for the
    // control.
    const auto tabs = static_cast<int>(SendMessageW(sheet.item(IDC_PROPSHEET_TAB), TCM_GETITEMCOUNT, 0, 0));
    for (int tab = 0; tab < tabs; ++tab) {
      sheet.choose_tab(IDC_PROPSHEET_TAB, tab);
      if (GetDlgItem(sheet.current_page().handle(), control) != nullptr) return tab;
    }
    return -1;
  }

  DialogRequests* previous_ = nullptr;
};

TEST_F(ProfilesInSheet, TemplateAppliedFromUserPreferencesReachesThePages) {
  DriverDevMode profile = *devMode_;
  profile.dmPublic.dmCopies = 6;
  std::vector<BYTE> bytes(reinterpret_cast<BYTE*>(&profile), reinterpret_cast<BYTE*>(&profile) + kStoredDevModeSize);
  StampSettings stamp{};
  // "S_i_x_" is the key under which the list shows the template "Six"; the empty stamp record is
  // stored with the flag 0.
  ASSERT_EQ(CRegistryOperations(printer_).ProfileOperation(1, u"S_i_x_", 0, &stamp, bytes.data()), ERROR_SUCCESS);
  // The sheet must not already hold 6 copies, so a 6 on the page can only come from the template.
  ASSERT_NE(devMode_->dmPublic.dmCopies, 6);

  // Close runs first: the sheet must still show 1 copy, and only the Apply run changes it to 6.
  for (const bool apply : {false, true}) {
    SCOPED_TRACE(apply);
    EXPECT_EQ(Show(0,
                   [&](DialogSession& sheet) {
                     ASSERT_GE(ChooseTabWith(sheet, IDC_PREFS_TEMPLATES), 0);
                     // The script is queued before the Templates button is clicked, since the
                     // click opens the dialog modally.
                     driver().expect_dialog([&](DialogSession& templates) {
                       EXPECT_EQ(templates.caption(), u"Templates");
                       const HWND list = templates.item(IDC_PROFILES_LIST);
                       // A start index of -1 makes LB_FINDSTRINGEXACT search the whole list from
                       // the top.
                       const auto found = static_cast<int>(SendMessageW(
                           list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"Six")));
                       ASSERT_GE(found, 0);
                       templates.choose(IDC_PROFILES_LIST, found);
                       templates.click(apply ? IDOK : IDC_PROFILES_CLOSE);
                     });
                     sheet.current_page().click(IDC_PREFS_TEMPLATES);
                     ASSERT_GE(ChooseTabWith(sheet, IDC_BASIC_COPIES), 0);
                     // The Copies page must show the applied template's value, not the value it
                     // showed before the dialog opened.
                     EXPECT_EQ(sheet.current_page().text(IDC_BASIC_COPIES), apply ? u"6" : u"1");
                     sheet.ok();
                   }),
              1);
    // The settings that the sheet hands back after OK carry the same number of copies as its page.
    EXPECT_EQ(devMode_->dmPublic.dmCopies, apply ? 6 : 1);
  }
}

}  // namespace
