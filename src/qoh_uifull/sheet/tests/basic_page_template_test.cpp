// The Basic page's template: its caption, every control the page binds, sets a text for or gives a help
// topic, the tree and the spin working as such, and the third copies picture hidden.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/resources.h"
#include "sheet/basic_page_ids.h"
#include "sheet/basic_page_tables.h"
#include "ui/commctrl.h"
#include "ui/commctrl_views.h"
#include "ui_test_support.h"

namespace {

// Returning FALSE for every message leaves each one to default dialog handling, so the template is
// checked without any of the page's own code running.
INT_PTR CALLBACK LeaveEveryMessage(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class BasicPageTemplateTest : public UiTest {
 protected:
  // The page is created modeless from the module's template, with a visible popup window as its
  // parent.
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"sheet", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500,
                                 nullptr, nullptr));
    page_ = CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDD_BASIC_PAGE), parent_.GetSafeHwnd(),
                               LeaveEveryMessage, 0);
    ASSERT_NE(page_, nullptr);
  }
  // The page is destroyed first, then its parent.
  void TearDown() override {
    if (page_ != nullptr) DestroyWindow(page_);
    parent_.DestroyWindow();
    UiTest::TearDown();
  }

  CWnd parent_;
  HWND page_ = nullptr;
};

TEST_F(BasicPageTemplateTest, HoldsEveryControlThePageUses) {
  WCHAR caption[32] = {};
  GetWindowTextW(page_, caption, 32);
  EXPECT_EQ(std::u16string(caption), u"Basic");

  // Controls bound by id, joined below by every control in the text and help tables. GetDlgItem
  // returns null for any control the template lacks.
  std::set<int> used = {IDC_BASIC_COPIES_PICTURE_2, IDC_BASIC_COPIES_PICTURE_1, IDC_BASIC_ORIENTATION_PICTURE,
                        IDC_BASIC_COPIES_SPIN, IDC_BASIC_COLLATE, IDC_BASIC_MEDIA_SOURCE, IDC_BASIC_PAGE_SIZE,
                        IDC_BASIC_MEDIA_TYPE, IDC_BASIC_TREE, IDC_BASIC_EXPAND_ALL, IDC_BASIC_COLLAPSE_ALL,
                        IDC_BASIC_PAGE_ORDER, IDC_BASIC_OPEN_PARKBOX, IDC_BASIC_COPIES_PICTURE_3,
                        IDC_BASIC_PARK_NAME, IDC_BASIC_COPIES, IDC_BASIC_REFRESH, IDC_BASIC_DEFAULTS};
  for (const DialogTextRow& row : BasicPageTextRows()) used.insert(row.controlId);
  for (const ControlHelpRow& row : BasicPageHelpRows()) used.insert(row.controlId);
  for (int id : used) EXPECT_NE(GetDlgItem(page_, id), nullptr) << id;

  // The tree and the spin answer as their controls do.
  WCHAR itemText[] = u"Printer";
  TVINSERTSTRUCTW insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = itemText;
  HWND tree = GetDlgItem(page_, IDC_BASIC_TREE);
  // Only a real tree view answers TVM_INSERTITEMW with a non-null item handle and then counts one
  // item.
  EXPECT_NE(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)), 0);
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 1);
  HWND spin = GetDlgItem(page_, IDC_BASIC_COPIES_SPIN);
  // MAKELPARAM puts the maximum 999 in the low word and the minimum 1 in the high word, the same
  // layout UDM_GETRANGE returns.
  SendMessageW(spin, UDM_SETRANGE, 0, MAKELPARAM(999, 1));
  EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), MAKELONG(999, 1));
  // Reads the WS_VISIBLE style bit rather than calling IsWindowVisible, so the answer reflects
  // each control's own setting in the template whether or not its parent is shown.
  const auto shown = [this](int id) { return (GetWindowLongW(GetDlgItem(page_, id), GWL_STYLE) & WS_VISIBLE) != 0; };
  EXPECT_FALSE(shown(IDC_BASIC_COPIES_PICTURE_3));
  EXPECT_TRUE(shown(IDC_BASIC_COPIES_PICTURE_1));
  EXPECT_TRUE(shown(IDC_BASIC_COPIES_PICTURE_2));
  // The Parkbox controls wait for the printer's inbox support; "To Inbox" shows until then.
  for (const int id : {IDC_BASIC_PARKBOX_GROUP, IDC_BASIC_PARK_NAME, IDC_BASIC_DIRECT_PRINT, IDC_BASIC_OPEN_PARKBOX}) {
    EXPECT_FALSE(shown(id)) << id;
  }
  EXPECT_TRUE(shown(IDC_BASIC_TO_INBOX));
  // The park name list must carry CBS_SORT in its template style.
  EXPECT_NE(GetWindowLongW(GetDlgItem(page_, IDC_BASIC_PARK_NAME), GWL_STYLE) & CBS_SORT, 0) << "a sorted list";
}

}  // namespace
