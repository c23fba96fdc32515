// The framework's property sheets: page activation and kill-active, apply and the changed state, cancel
// and reset, tab titles, page removal and the sheet's text rendering.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_ids.h"
#include "ui/afxdlgs.h"
#include "ui_test_support.h"

namespace {

// Shared by both pages, the sheet and the tests, which push "--" markers between steps so the log
// shows which user action caused which callbacks; SetUp empties it before each test.
std::vector<std::string> sheet_events;

class CGeneralPage : public CPropertyPage {
 public:
  CGeneralPage() : CPropertyPage(IDD_PAGE_GENERAL) {}
  // The default the page's edit shows once DoDataExchange loads it; a cancelled sheet leaves it as
  // is, while an applied one takes the typed text.
  CString m_name = u"plotter";
  int m_enable = 0;

 protected:
  // Runs when the page loads its controls and again when it saves them at kill-active, so m_name
  // already holds "hp" by the time OnApply logs it.
  void DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, IDC_NAME, m_name);
    DDX_Check(exchange, IDC_ENABLE, m_enable);
  }
  BOOL OnSetActive() {
    sheet_events.push_back("General OnSetActive");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() {
    sheet_events.push_back("General OnKillActive");
    return CPropertyPage::OnKillActive();
  }
  BOOL OnApply() {
    // Logs m_name as saved by the kill-active before it, which is how the log proves the typed
    // text reached the member.
    sheet_events.push_back("General OnApply " + winplat::to_utf8(m_name.str()));
    return CPropertyPage::OnApply();
  }
  void OnReset() { sheet_events.push_back("General OnReset"); }
  BOOL OnInitDialog() {
    // Base call first: it runs DoDataExchange, whose filling of IDC_NAME raises the EN_CHANGE that
    // loaded_ must still ignore.
    const BOOL result = CPropertyPage::OnInitDialog();
    // Loading the controls reports EN_CHANGE too: only the user's changes count.
    loaded_ = true;
    return result;
  }
  // One handler for both the name's EN_CHANGE and the check box's click; SetModified(TRUE) is what
  // turns on the sheet's Apply button, as the first test checks right after typing.
  afx_msg void OnChange() {
    if (loaded_) SetModified(TRUE);
  }
  DECLARE_MESSAGE_MAP()

 private:
  bool loaded_ = false;
};

BEGIN_MESSAGE_MAP(CGeneralPage, CPropertyPage)
  ON_EN_CHANGE(IDC_NAME, &CGeneralPage::OnChange)
  ON_BN_CLICKED(IDC_ENABLE, &CGeneralPage::OnChange)
END_MESSAGE_MAP()

class CQualityPage : public CPropertyPage {
 public:
  // The second argument names a string resource used as the tab's caption, which the rendering
  // shows as "Quality tab".
  CQualityPage() : CPropertyPage(IDD_PAGE_QUALITY, IDS_PAGE_TITLE) {}
  // An index into the sorted list box, not into the order of the AddString calls: with Best,
  // Draft, Normal, the value 1 selects Draft.
  int m_choice = 1;

 protected:
  void DoDataExchange(CDataExchange* exchange) { DDX_LBIndex(exchange, IDC_LIST, m_choice); }
  BOOL OnInitDialog() {
    // Runs only when the page is first shown, so its log line appears after the switch to tab 1
    // and never at sheet start.
    CListBox* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    // The strings are added before the base OnInitDialog so that DDX_LBIndex has entries to select
    // when it runs.
    list->AddString(u"Normal");
    list->AddString(u"Best");
    list->AddString(u"Draft");
    sheet_events.push_back("Quality OnInitDialog");
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() {
    sheet_events.push_back("Quality OnSetActive");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() {
    sheet_events.push_back("Quality OnKillActive");
    return CPropertyPage::OnKillActive();
  }
  BOOL OnApply() {
    sheet_events.push_back("Quality OnApply " + std::to_string(m_choice));
    return CPropertyPage::OnApply();
  }
  // Called on cancel only for pages whose window was created, as the cancel test checks.
  void OnReset() { sheet_events.push_back("Quality OnReset"); }
};

class CDemoSheet : public CPropertySheet {
 public:
  // Pages are added by pointer to members, so they live as long as the sheet; this order gives
  // them tab indices 0 and 1.
  CDemoSheet() : CPropertySheet(IDS_DEMO_TITLE) {
    AddPage(&general);
    AddPage(&quality);
  }
  CGeneralPage general;
  CQualityPage quality;

 protected:
  BOOL OnInitDialog() {
    // Base first: it creates the start page, which is why "General OnSetActive" is logged before
    // this line.
    const BOOL result = CPropertySheet::OnInitDialog();
    sheet_events.push_back("Sheet OnInitDialog, active " + std::to_string(GetActiveIndex()));
    // The product renames its tabs once the sheet exists.
    WCHAR title[] = u"Basics";
    // Zeroed so only TCIF_TEXT is read; SetItem on index 0 replaces the first tab's caption, seen
    // as "Basics" in the rendering.
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    GetTabControl()->SetItem(0, &item);
    return result;
  }
};

class FrameworkSheetTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The log is a global, so events from an earlier test would otherwise leak into the expected
    // sequences.
    sheet_events.clear();
  }
};

TEST_F(FrameworkSheetTest, PagesActivateApplyAndFollowTheChangedState) {
  CDemoSheet sheet;
  std::string rendering;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    EXPECT_EQ(utf8(session.caption()), "Demo settings");
    // Apply stays disabled until a page calls SetModified.
    EXPECT_FALSE(session.enabled(ID_APPLY_NOW)) << "nothing changed yet";
    winplat::ui::DialogSession general = session.current_page();
    EXPECT_EQ(utf8(general.text(IDC_NAME)), "plotter");
    general.type(IDC_NAME, u"hp");
    EXPECT_TRUE(session.enabled(ID_APPLY_NOW)) << "the page reported a change";
    sheet_events.push_back("-- tab");
    // Switching tabs kills General, which saves "hp", then creates and activates Quality.
    session.choose_tab(IDC_PROPSHEET_TAB, 1);
    // The page's m_choice of 1 selected the sorted list's second entry.
    EXPECT_EQ(session.current_page().current(IDC_LIST), 1) << "sorted: Best, Draft, Normal";
    session.current_page().choose(IDC_LIST, 0);
    rendering = session.render();
    sheet_events.push_back("-- apply");
    // Apply kills the active page first, then applies every created page in tab order.
    session.click(ID_APPLY_NOW);
    EXPECT_FALSE(session.enabled(ID_APPLY_NOW));
    sheet_events.push_back("-- ok");
    // OK repeats the same kill-active and apply sequence as Apply.
    session.ok();
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // The start page exists once the sheet's default initialisation ran.
  const std::vector<std::string> expected = {"General OnSetActive",
                                             "Sheet OnInitDialog, active 0",
                                             "-- tab",
                                             "General OnKillActive",
                                             "Quality OnInitDialog",
                                             "Quality OnSetActive",
                                             "-- apply",
                                             "Quality OnKillActive",
                                             "General OnApply hp",
                                             "Quality OnApply 0",
                                             "-- ok",
                                             "Quality OnKillActive",
                                             "General OnApply hp",
                                             "Quality OnApply 0"};
  EXPECT_EQ(sheet_events, expected);
  EXPECT_EQ(utf8(sheet.general.m_name.str()), "hp");
  // The star marks the active tab.
  EXPECT_NE(rendering.find("tab control 12320 \"\" tabs: \"Basics\" *\"Quality tab\""), std::string::npos) << rendering;
  EXPECT_NE(rendering.find("    list box 1011 \"\" current 0 items: *\"Best\" \"Draft\" \"Normal\""), std::string::npos)
      << rendering;
}

TEST_F(FrameworkSheetTest, CancelResetsTheCreatedPagesOnly) {
  CDemoSheet sheet;
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    session.current_page().type(IDC_NAME, u"changed");
    session.cancel();
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // General was the only page created, so its reset is the last event.
  EXPECT_EQ(sheet_events.back(), "General OnReset");
  EXPECT_EQ(std::count(sheet_events.begin(), sheet_events.end(), "Quality OnReset"), 0);
  // Cancel skips the saving exchange, so the typed "changed" never reaches m_name.
  EXPECT_EQ(utf8(sheet.general.m_name.str()), "plotter");
}

TEST_F(FrameworkSheetTest, StartPageRemovalAndNoApplyButton) {
  CDemoSheet sheet;
  // With this flag the sheet has no Apply button, so looking it up throws.
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  // Called before DoModal, this chooses the start page, so General is never created.
  sheet.SetActivePage(1);
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    EXPECT_THROW(session.item(ID_APPLY_NOW), std::runtime_error);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // Removing the page before the active one shifts Quality to index 0 but keeps it active, and
    // the tab control loses a tab too.
    sheet.RemovePage(0);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetActivePage(), &sheet.quality);
    EXPECT_EQ(SendMessageW(session.item(IDC_PROPSHEET_TAB), TCM_GETITEMCOUNT, 0, 0), 1);
    session.ok();
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(std::count(sheet_events.begin(), sheet_events.end(), "General OnSetActive"), 0)
      << "a page never shown is never made";
}

// The sheet's window as its owner sets it up: the caption icon, one row of tabs or stacked rows, and an
// extended style added once the sheet exists.
TEST_F(FrameworkSheetTest, IconTabRowsAndExtendedStyles) {
  const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  ASSERT_NE(icon, nullptr);
  struct Case {
    bool setStacking;
    BOOL stacked;
    bool multiline;
  };
  // Each Case gives whether EnableStackedTabs is called, its argument, and the tab style expected:
  // not calling it gives stacked rows, as does TRUE, while FALSE gives one row.
  for (const Case c : {Case{false, FALSE, true}, Case{true, TRUE, true}, Case{true, FALSE, false}}) {
    SCOPED_TRACE(std::to_string(c.setStacking) + " " + std::to_string(c.stacked));
    CDemoSheet sheet;
    // The icon is used only with this flag, and it is expected as both the big and the small icon.
    sheet.m_psh.dwFlags |= PSH_USEHICON;
    sheet.m_psh.hIcon = icon;
    if (c.setStacking) sheet.EnableStackedTabs(c.stacked);
    driver().expect_dialog([&](winplat::ui::DialogSession& session) {
      EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(session.handle(), WM_GETICON, ICON_BIG, 0)), icon);
      EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(session.handle(), WM_GETICON, ICON_SMALL, 0)), icon);
      const LONG tabStyle = GetWindowLongW(session.item(IDC_PROPSHEET_TAB), GWL_STYLE);
      EXPECT_EQ((tabStyle & TCS_MULTILINE) != 0, c.multiline);
      EXPECT_EQ(GetWindowLongW(session.handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
      // An extended style can be added after the sheet exists; the sheet starts without
      // WS_EX_APPWINDOW.
      sheet.ModifyStyleEx(0, WS_EX_APPWINDOW | WS_EX_CONTEXTHELP);
      EXPECT_EQ(GetWindowLongW(session.handle(), GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_CONTEXTHELP),
                static_cast<LONG>(WS_EX_APPWINDOW | WS_EX_CONTEXTHELP));
      session.cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  }
  // Without an icon flag the sheet has none.
  CDemoSheet plain;
  // hIcon alone is ignored, as the check below shows.
  plain.m_psh.hIcon = icon;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    EXPECT_EQ(SendMessageW(session.handle(), WM_GETICON, ICON_BIG, 0), 0);
    session.cancel();
  });
  EXPECT_EQ(plain.DoModal(), IDCANCEL);
}

}  // namespace
