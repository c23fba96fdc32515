// The framework's windows over the kit: EndDialog inside OnInitDialog, placements and frame changes, owned
// pop-ups and CenterWindow, the cursor on a hover, characters for controls that want them, colours and
// notifications reflected to the control's own object, list-view custom drawing, and what a screen would
// have shown (repaints asked for, beeps).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "demo_ids.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"
#include "ui/window_tree.h"
#include "ui_test_support.h"

namespace {

// Shared log for the handlers in this file; SetUp clears it so each test compares only its own
// events.
std::vector<std::string> window_events;

class FrameworkWindowsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window_events.clear();
    // A known cursor at the start of each test; the hover cases set it to null before each hover,
    // and the capture check relies on the cursor left by the last case.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
};

// Ends itself twice while it starts: the later code stands, and it is never shown.
class CEndingDialog : public CDialog {
 public:
  CEndingDialog() : CDialog(IDD_CONFIRM) {}
  BOOL OnInitDialog() {
    CDialog::OnInitDialog();
    // Both calls happen before DoModal shows the window; the second code, 300, replaces 200 as
    // DoModal's result.
    EndDialog(200);
    EndDialog(300);
    return TRUE;
  }
  afx_msg void OnDestroy() {
    // Logs visibility at destruction, which is "unshown" because the dialog ended inside
    // OnInitDialog.
    window_events.push_back(IsWindowVisible() ? "destroyed shown" : "destroyed unshown");
    CDialog::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEndingDialog, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(FrameworkWindowsTest, EndDialogInsideOnInitDialogTakesNoScriptAndIsNeverShown) {
  // Registered first, but the ending dialog never runs a session, so the script stays queued for
  // the next dialog below.
  driver().expect_dialog([](winplat::ui::DialogSession& session) { session.ok(); });
  CEndingDialog ending;
  EXPECT_EQ(ending.DoModal(), 300);
  EXPECT_EQ(window_events, std::vector<std::string>{"destroyed unshown"});
  EXPECT_EQ(driver().scripts_left(), 1u) << "the script waits for the next dialog";
  // This dialog takes the waiting script and ends with IDOK through session.ok().
  CDialog next(IDD_CONFIRM);
  EXPECT_EQ(next.DoModal(), IDOK);
}

// A list that keeps its scroll bars hidden whenever its frame is recalculated.
class CBareList : public CListCtrl {
 protected:
  afx_msg void OnNcCalcSize(BOOL calculate, NCCALCSIZE_PARAMS* sizes) {
    // Width of the proposed window rectangle, compared with the expected width in each case.
    const int width = sizes->rgrc[0].right - sizes->rgrc[0].left;
    window_events.push_back("WM_NCCALCSIZE " + std::to_string(calculate) + " " + std::to_string(width));
    // Clearing the bars before the base call makes the base compute the client area without them;
    // this style change carries no frame flag, so it starts no nested WM_NCCALCSIZE, as the "style
    // alone" case shows.
    ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0);
    CListCtrl::OnNcCalcSize(calculate, sizes);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBareList, CListCtrl)
  ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

TEST_F(FrameworkWindowsTest, FrameChangesAskForTheClientAreaAndPlacementsRoundTrip) {
  CDialog dialog(IDD_BROWSER);
  CBareList list;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    // Subclassed inside the script, once the dialog's controls exist; from then on the list's
    // messages reach CBareList.
    ASSERT_TRUE(list.SubclassDlgItem(IDC_TABLE, &dialog));
    CRect start;
    // The starting rectangle in the dialog's client coordinates, used as the origin for the moves
    // below.
    list.GetWindowRect(start);
    dialog.ScreenToClient(start);
    struct Case {
      const char* what;
      std::function<void()> act;
      std::vector<std::string> heard;
    };
    // Only a frame-change flag or a real size change yields WM_NCCALCSIZE; a style change alone, a
    // move at the same size and SWP_NOSIZE yield none.
    const Case cases[] = {
        {"style with a frame change", [&] { list.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED); },
         {"WM_NCCALCSIZE 1 " + std::to_string(start.Width())}},
        {"style alone", [&] { list.ModifyStyle(0, WS_HSCROLL); }, {}},
        {"new size", [&] { list.MoveWindow(start.left, start.top, 120, 50); }, {"WM_NCCALCSIZE 1 120"}},
        {"same size elsewhere", [&] { list.MoveWindow(start.left + 5, start.top, 120, 50); }, {}},
        {"moved only", [&] { list.SetWindowPos(nullptr, 1, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, {}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      window_events.clear();
      c.act();
      EXPECT_EQ(window_events, c.heard);
    }
    // The WS_HSCROLL added by "style alone" was cleared by the next size change's recalculation.
    EXPECT_EQ(list.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u) << "the handler took the bars away again";

    // A child's placement is in its parent's client area; the show command comes back as set.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(list.GetWindowPlacement(&placement));
    // The last case moved the list to (1, 2) keeping 120x50, so the normal rectangle is (1, 2,
    // 121, 52).
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(1, 2, 121, 52));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    struct Shown {
      UINT command;
      UINT answered;
      bool visible;
    };
    // Each entry gives the command set, the command read back and whether the list is then
    // visible; a hidden window reads back as SW_SHOWNORMAL.
    const Shown commands[] = {{SW_HIDE, SW_SHOWNORMAL, false},
                              {SW_SHOWMINIMIZED, SW_SHOWMINIMIZED, true},
                              {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED, true},
                              {SW_SHOWNORMAL, SW_SHOWNORMAL, true}};
    for (const Shown& shown : commands) {
      SCOPED_TRACE(shown.command);
      placement.showCmd = shown.command;
      placement.rcNormalPosition = {10, 20, 110, 70};
      ASSERT_TRUE(list.SetWindowPlacement(&placement));
      WINDOWPLACEMENT back{};
      // Read through the plain API with a zeroed struct, and the length comes back filled in.
      ASSERT_TRUE(::GetWindowPlacement(list.m_hWnd, &back));
      EXPECT_EQ(back.length, sizeof back);
      EXPECT_EQ(back.showCmd, shown.answered);
      EXPECT_EQ(CRect(back.rcNormalPosition), CRect(10, 20, 110, 70));
      EXPECT_EQ(list.IsWindowVisible() != FALSE, shown.visible);
    }
    // A wrong length such as 40 is refused, with ERROR_INVALID_PARAMETER as the last error.
    placement.length = 40;
    EXPECT_FALSE(list.SetWindowPlacement(&placement));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    session.ok();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// A pop-up of the program's own class, owned by another window; it deletes itself when its window goes.
class CPopup : public CWnd {
 public:
  // WS_POPUP with the owner given as parent makes the owner own the window rather than parent it;
  // the class with the cross cursor is registered on the spot.
  BOOL Show(HWND owner, int width, int height) {
    return CreateEx(0, AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_CROSS)), u"Popup", WS_POPUP | WS_VISIBLE, 0, 0,
                    width, height, owner, nullptr);
  }

 protected:
  // The object deletes itself once its window is gone, so it must be made with new and not touched
  // after its window is destroyed.
  void PostNcDestroy() {
    window_events.push_back("popup gone");
    delete this;
  }
};

// Makes a top-level window whose position and size come straight from the arguments; the cases
// pass a RECT read as left, top, width, height.
HWND make_owner(int left, int top, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE) {
  return CreateWindowExW(0, AfxRegisterWndClass(0), u"Owner", style, left, top, width, height, nullptr, nullptr,
                         nullptr, nullptr);
}

TEST_F(FrameworkWindowsTest, OwnedPopupsCentreOnTheirOwnerStayOnTheScreenAndGoWithIt) {
  // The area CenterWindow keeps a window inside and uses when the owner is skipped.
  const RECT screen = winplat::ui::kScreenArea;
  struct Case {
    const char* what;
    RECT owner;  // left, top, width, height
    DWORD owner_style;
    SIZE popup;
    POINT expected;
  };
  // Over its owner: (100 + (400-200)/2, 100 + (300-100)/2) = (200, 200). Centred on its owner, the
  // second pop-up would start at x 1150 and y -25, so it is moved to end at the screen's right
  // edge and down to 0. Hidden or minimized owners are skipped and the screen is used instead.
  const Case cases[] = {
      {"over its owner", {100, 100, 400, 300}, WS_POPUP | WS_VISIBLE, {200, 100}, {200, 200}},
      {"kept on the screen", {1200, 0, 100, 50}, WS_POPUP | WS_VISIBLE, {200, 100}, {screen.right - 200, 0}},
      {"hidden owner: the screen", {100, 100, 400, 300}, WS_POPUP, {200, 100},
       {(screen.right - 200) / 2, (screen.bottom - 100) / 2}},
      {"minimized owner: the screen", {100, 100, 400, 300}, WS_POPUP | WS_VISIBLE | WS_MINIMIZE, {200, 100},
       {(screen.right - 200) / 2, (screen.bottom - 100) / 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_events.clear();
    const HWND owner = make_owner(c.owner.left, c.owner.top, c.owner.right, c.owner.bottom, c.owner_style);
    auto* popup = new CPopup;
    ASSERT_TRUE(popup->Show(owner, c.popup.cx, c.popup.cy));
    // Kept as a handle because the object deletes itself when the owner goes.
    const HWND shown = popup->m_hWnd;
    popup->CenterWindow();
    RECT at{};
    GetWindowRect(shown, &at);
    EXPECT_EQ(at.left, c.expected.x);
    EXPECT_EQ(at.top, c.expected.y);
    EXPECT_EQ(at.right - at.left, c.popup.cx);
    // Owned, not a child: the owner's children do not hold it and its hiding does not hide it.
    EXPECT_EQ(GetWindow(shown, GW_OWNER), owner);
    // For a pop-up, GetParent reports the owner, yet the owner lists no child.
    EXPECT_EQ(GetParent(shown), owner);
    EXPECT_EQ(GetWindow(owner, GW_CHILD), nullptr);
    ShowWindow(owner, SW_HIDE);
    EXPECT_TRUE(IsWindowVisible(shown));
    // Destroying the owner destroys the pop-up, whose PostNcDestroy logs and deletes it.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(shown)) << "an owner takes its pop-ups with it";
    EXPECT_EQ(window_events, std::vector<std::string>{"popup gone"});
  }

  // A child centres in its parent's client area, in the parent's coordinates.
  const HWND parent = make_owner(50, 60, 400, 300);
  CWnd child;
  // A child of a window with no frame, so its parent's client area is 400x300.
  ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), u"", WS_VISIBLE, CRect(0, 0, 50, 20), CWnd::FromHandle(parent), 7));
  child.CenterWindow();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  child.GetWindowPlacement(&placement);
  // Centred in the parent's client coordinates: ((400-50)/2, (300-20)/2) = (175, 140), keeping its
  // 50x20 size.
  EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(175, 140, 225, 160));
  DestroyWindow(parent);
}

// A link: its own cursor, colours reflected to it, its click reflected to it too.
class CLink : public CStatic {
 public:
  // Returned unchanged from CtlColor so a test can spot it in the dialog's answer; the colour test
  // sets it to null to model a link that offers no brush.
  HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(0xB705));

 protected:
  // In the hover test hit_test is 1 (HTCLIENT) and message is 512 (WM_MOUSEMOVE); returning TRUE
  // without the base call ends the message here, so the dialog's OnSetCursor is not called for the
  // link.
  afx_msg BOOL OnSetCursor(CWnd*, UINT hit_test, UINT message) {
    window_events.push_back("link WM_SETCURSOR " + std::to_string(hit_test) + " " + std::to_string(message));
    ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
  }
  afx_msg void OnMouseMove(UINT, CPoint point) {
    window_events.push_back("link WM_MOUSEMOVE " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  // Reached through the reflection entry with control_type 6 (CTLCOLOR_STATIC); the colour test
  // reads back the text colour set here.
  HBRUSH CtlColor(CDC* dc, UINT control_type) {
    window_events.push_back("link CtlColor " + std::to_string(control_type));
    dc->SetTextColor(RGB(128, 0, 128));
    return brush;
  }
  // With ON_CONTROL_REFLECT the click is handled here, and the dialog's OnLinkClicked does not
  // run, as the click check shows.
  afx_msg void OnClicked() { window_events.push_back("link clicked"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLink, CStatic)
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT(STN_CLICKED, &CLink::OnClicked)
END_MESSAGE_MAP()

class CLinksDialog : public CDialog {
 public:
  CLinksDialog() : CDialog(IDD_LINKS) {}
  CLink m_link;

 protected:
  void DoDataExchange(CDataExchange* exchange) { DDX_Control(exchange, IDC_LINK, m_link); }
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hit_test, UINT message) {
    // Logs the control id of the window under the mouse, 0 when that is the dialog itself; the
    // base call lets an edit fall back to its class cursor.
    window_events.push_back("dialog WM_SETCURSOR " + std::to_string(window->GetDlgCtrlID()));
    return CDialog::OnSetCursor(window, hit_test, message);
  }
  afx_msg void OnLinkClicked() { window_events.push_back("dialog saw the click"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLinksDialog, CDialog)
  ON_WM_SETCURSOR()
  ON_STN_CLICKED(IDC_LINK, &CLinksDialog::OnLinkClicked)
END_MESSAGE_MAP()

TEST_F(FrameworkWindowsTest, HoveringSetsTheCursorWhereTheMouseIsHeard) {
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  CLinksDialog dialog;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    struct Case {
      int id;
      HCURSOR cursor;
      std::vector<std::string> heard;
    };
    RECT link{};
    GetClientRect(session.item(IDC_LINK), &link);
    // The hover lands at the link's client centre, so the expected WM_MOUSEMOVE point is half its
    // width and height.
    const std::string centre = std::to_string(link.right / 2) + "," + std::to_string(link.bottom / 2);
    const Case cases[] = {
        // The link notifies, so it hears the mouse itself, at its centre.
        {IDC_LINK, LoadCursorW(nullptr, IDC_HAND), {"link WM_SETCURSOR 1 512", "link WM_MOUSEMOVE " + centre}},
        // A plain static and a group box let the mouse through to the dialog.
        {IDC_PLAIN, arrow, {"dialog WM_SETCURSOR 0"}},
        {IDC_FRAME, arrow, {"dialog WM_SETCURSOR 0"}},
        // An edit asks its parent first, then shows its own class cursor.
        {IDC_NAME, LoadCursorW(nullptr, IDC_IBEAM), {"dialog WM_SETCURSOR " + std::to_string(IDC_NAME)}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      window_events.clear();
      // Cleared so that each case's cursor must have been set by that hover.
      SetCursor(nullptr);
      session.hover(c.id);
      EXPECT_EQ(GetCursor(), c.cursor);
      EXPECT_EQ(window_events, c.heard);
    }
    // A window holding the capture takes the mouse; the cursor stays.
    SetCapture(session.item(IDC_NAME));
    window_events.clear();
    session.hover(IDC_LINK);
    EXPECT_TRUE(window_events.empty());
    ReleaseCapture();
    {
      // CWaitCursor shows the wait cursor for its scope and restores the earlier one when
      // destroyed.
      CWaitCursor wait;
      EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM)) << "the cursor before comes back";
    session.cancel();
  });
  dialog.DoModal();
}

// The dialog's own colour handler runs first; its base call reflects to the control.
class CColouredLinksDialog : public CLinksDialog {
 protected:
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT control_type) {
    // Logs first and then calls the base, which reflects the message to the control's object; the
    // order in the log shows this.
    window_events.push_back("dialog OnCtlColor " + std::to_string(window->GetDlgCtrlID()));
    return CLinksDialog::OnCtlColor(dc, window, control_type);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredLinksDialog, CLinksDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(FrameworkWindowsTest, ColoursAndClicksAreReflectedToTheControlsObject) {
  struct Case {
    const char* what;
    bool own_handler;
    int control;
    bool link_answers;
    LRESULT brush;
    std::vector<std::string> heard;
  };
  // The same value as CLink::brush.
  const LRESULT link_brush = 0xB705;
  const Case cases[] = {
      {"no handler of the dialog's", false, IDC_LINK, true, link_brush, {"link CtlColor 6"}},
      {"a control without an object", false, IDC_PLAIN, true, 0, {}},
      {"the dialog's handler first", true, IDC_LINK, true, link_brush, {"dialog OnCtlColor 1018", "link CtlColor 6"}},
      {"the link answers no brush", false, IDC_LINK, false, 0, {"link CtlColor 6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_events.clear();
    // Both are built on each pass so the reference can pick either; only the chosen one runs
    // DoModal.
    CLinksDialog plain;
    CColouredLinksDialog coloured;
    CLinksDialog& dialog = c.own_handler ? coloured : plain;
    // Set before DoModal, on the link object owned by the chosen dialog.
    if (!c.link_answers) dialog.m_link.brush = nullptr;
    driver().expect_dialog([&](winplat::ui::DialogSession& session) {
      winplat::ui::RecordingDC dc(session.item(c.control));
      // Sent straight to the dialog as its static control would send it, with the recording DC and
      // the control's window.
      const LRESULT brush = SendMessageW(session.handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.handle()),
                                         reinterpret_cast<LPARAM>(session.item(c.control)));
      EXPECT_EQ(brush, c.brush);
      if (c.control == IDC_LINK) {
        // SetTextColor returns the colour it replaces, which is the purple the link set.
        EXPECT_EQ(CDC::FromHandle(dc.handle())->SetTextColor(0), RGB(128, 0, 128)) << "the link chose its colour";
      }
      session.cancel();
    });
    dialog.DoModal();
    EXPECT_EQ(window_events, c.heard);
  }

  // Painting asks for the colours; a click is the link's alone.
  CLinksDialog dialog;
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    window_events.clear();
    session.paint();
    // One paint asks for the link's colours exactly once.
    EXPECT_EQ(std::count(window_events.begin(), window_events.end(), "link CtlColor 6"), 1);
    window_events.clear();
    session.click(IDC_LINK);
    EXPECT_EQ(window_events, std::vector<std::string>{"link clicked"});
    session.cancel();
  });
  dialog.DoModal();
}

// A button that wants characters, and one that does not.
class CKeyButton : public CButton {
 public:
  explicit CKeyButton(bool wants) : wants_(wants) {}

 protected:
  // Adds DLGC_WANTCHARS to the button's own code, so the dialog delivers characters to it as
  // WM_CHAR rather than using them as mnemonics.
  afx_msg UINT OnGetDlgCode() { return CButton::OnGetDlgCode() | (wants_ ? DLGC_WANTCHARS : 0u); }
  afx_msg void OnChar(UINT c, UINT, UINT) {
    // Narrows the character to one byte for the log; the test types single ASCII letters.
    window_events.push_back(std::to_string(GetDlgCtrlID()) + " WM_CHAR " + std::string(1, static_cast<char>(c)));
  }
  DECLARE_MESSAGE_MAP()

 private:
  bool wants_;
};

BEGIN_MESSAGE_MAP(CKeyButton, CButton)
  ON_WM_GETDLGCODE()
  ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(FrameworkWindowsTest, CharactersReachOnlyControlsThatWantThem) {
  CDialog dialog(IDD_DEMO);
  CKeyButton wanting(true);
  CKeyButton plain(false);
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    // Subclassed inside the script, once the buttons exist.
    ASSERT_TRUE(wanting.SubclassDlgItem(IDC_DETAILS, &dialog));
    ASSERT_TRUE(plain.SubclassDlgItem(IDC_ENABLE, &dialog));
    session.focus(IDC_DETAILS);
    session.press_char(u'k');
    session.focus(IDC_ENABLE);
    session.press_char(u'x');
    session.focus(IDC_NAME);
    session.press_char(u'z');
    EXPECT_EQ(window_events, std::vector<std::string>{"1013 WM_CHAR k"});
    EXPECT_EQ(utf8(session.text(IDC_NAME)), "z") << "an edit wants characters";
    // The 'x' given to the plain button neither reached OnChar nor toggled its check.
    EXPECT_FALSE(session.checked(IDC_ENABLE));
    session.cancel();
  });
  dialog.DoModal();
}

// Custom drawing, asked of the dialog; the list's own object may take it first.
class CTableDialog : public CDialog {
 public:
  // Holds the list by reference, so the caller's list object must live as long as the dialog; the
  // tests pass a plain CListCtrl and a CSelfDrawnTable.
  explicit CTableDialog(CListCtrl& table) : CDialog(IDD_BROWSER), table_(table) {}

 protected:
  void DoDataExchange(CDataExchange* exchange) { DDX_Control(exchange, IDC_TABLE, table_); }
  BOOL OnInitDialog() {
    CDialog::OnInitDialog();
    table_.InsertColumn(0, u"Name", LVCFMT_LEFT, 60);
    table_.InsertColumn(1, u"Size", LVCFMT_LEFT, 40);
    table_.InsertItem(0, u"A4");
    table_.InsertItem(1, u"A3");
    table_.SetItemData(0, 40);
    table_.SetItemData(1, 30);
    // Row 1 starts selected, so its custom-draw notices carry state 1 (CDIS_SELECTED).
    table_.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    return TRUE;
  }
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    // The standard CDDS values give 1 for prepaint, 2 for postpaint, 65537 for item prepaint,
    // 65538 for item postpaint and 196609 for subitem prepaint.
    const DWORD stage = draw->nmcd.dwDrawStage;
    std::string line = "stage " + std::to_string(stage);
    if (stage & CDDS_ITEM) {
      line += " item " + std::to_string(draw->nmcd.dwItemSpec) + " sub " + std::to_string(draw->iSubItem) + " state " +
              std::to_string(draw->nmcd.uItemState) + " data " + std::to_string(draw->nmcd.lItemlParam) + " top " +
              std::to_string(draw->nmcd.rc.top);
    }
    if (stage & CDDS_SUBITEM) line += " text " + std::to_string(draw->clrText);
    window_events.push_back(line);
    *result = CDRF_DODEFAULT;
    // At the start of the paint, asks for a notice per item and one after the whole paint.
    if (stage == CDDS_PREPAINT) *result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    // Only row 1 turns red and asks for per-column notices and an item postpaint; row 0 gets the
    // default, so it has a single item line in the log.
    if (stage == CDDS_ITEMPREPAINT && draw->nmcd.dwItemSpec == 1) {
      draw->clrText = RGB(255, 0, 0);
      *result = CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    }
  }
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl& table_;
};

BEGIN_MESSAGE_MAP(CTableDialog, CDialog)
  ON_NOTIFY(NM_CUSTOMDRAW, IDC_TABLE, &CTableDialog::OnCustomDraw)
END_MESSAGE_MAP()

class CSelfDrawnTable : public CListCtrl {
 protected:
  // Reflected, the list's own object takes NM_CUSTOMDRAW; CDRF_SKIPDEFAULT at the prepaint stage
  // ends the paint there, so only one line is logged.
  afx_msg void OnCustomDraw(NMHDR*, LRESULT* result) {
    window_events.push_back("table draws itself");
    *result = CDRF_SKIPDEFAULT;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfDrawnTable, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSelfDrawnTable::OnCustomDraw)
END_MESSAGE_MAP()

TEST_F(FrameworkWindowsTest, ListViewsAskForCustomDrawingStageByStage) {
  CListCtrl table;
  CTableDialog dialog(table);
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    window_events.clear();
    session.paint();
    const std::string red = std::to_string(RGB(255, 0, 0));
    const std::vector<std::string> expected = {
        "stage 1",
        // The rows lie below the 20-pixel headings.
        "stage 65537 item 0 sub 0 state 0 data 40 top 20",
        "stage 65537 item 1 sub 0 state 1 data 30 top 36",
        "stage 196609 item 1 sub 0 state 1 data 30 top 36 text " + red,
        "stage 196609 item 1 sub 1 state 1 data 30 top 36 text " + red,
        "stage 65538 item 1 sub 0 state 1 data 30 top 36",
        "stage 2",
    };
    EXPECT_EQ(window_events, expected);
    session.ok();
  });
  dialog.DoModal();

  // Reflected to the list's own object, the notification never reaches the dialog's table.
  CSelfDrawnTable self_drawn;
  CTableDialog reflected(self_drawn);
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    window_events.clear();
    // A WM_PAINT sent straight to the list starts its custom drawing.
    SendMessageW(session.item(IDC_TABLE), WM_PAINT, 0, 0);
    EXPECT_EQ(window_events, std::vector<std::string>{"table draws itself"});
    session.ok();
  });
  reflected.DoModal();
}

TEST_F(FrameworkWindowsTest, RepaintsAndBeepsAreRecorded) {
  CDialog dialog(IDD_CONFIRM);
  HWND note = nullptr;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    note = session.item(IDC_NOTE);
    // Invalidate with no arguments covers the whole window and erases it.
    CWnd::FromHandle(note)->Invalidate();
    const CRect part(1, 2, 30, 40);
    // A part, without erasing, is recorded as a rectangle.
    CWnd::FromHandle(note)->InvalidateRect(part, FALSE);
    MessageBeep(MB_ICONERROR);
    MessageBeep(0);
    session.ok();
  });
  dialog.DoModal();
  std::vector<winplat::ui::Invalidation> repaints;
  // The driver records repaints of every window; only the note's are kept.
  for (const auto& repaint : driver().invalidations()) {
    if (repaint.window == note) repaints.push_back(repaint);
  }
  ASSERT_EQ(repaints.size(), 2u);
  EXPECT_TRUE(repaints[0].whole);
  EXPECT_TRUE(repaints[0].erase);
  EXPECT_FALSE(repaints[1].whole);
  EXPECT_EQ(CRect(repaints[1].rect), CRect(1, 2, 30, 40));
  EXPECT_FALSE(repaints[1].erase);
  // Beeps are recorded in order with their type, including 0.
  EXPECT_EQ(driver().beeps(), (std::vector<UINT>{MB_ICONERROR, 0u}));
  // An invalid handle fails and sets ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_FALSE(InvalidateRect(reinterpret_cast<HWND>(0x3), nullptr, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
