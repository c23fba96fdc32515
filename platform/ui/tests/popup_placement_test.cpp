// Pop-up dialogs are placed on the screen and child dialogs in their parent's client area, so a pop-up can
// stand next to a list row of a modal dialog; progress bars keep their range, position and colours.

#include <gtest/gtest.h>

#include <string>

#include "demo_ids.h"
#include "ui/afxcmn.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

using PopupPlacementTest = UiTest;

TEST_F(PopupPlacementTest, APopUpStandsBelowAListRowOnTheScreenAndAChildDialogInItsParent) {
  CDialog browser(IDD_BROWSER);
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    ASSERT_TRUE(MoveWindow(session.handle(), 100, 50, 400, 300, FALSE));
    CListCtrl table;
    ASSERT_TRUE(table.SubclassDlgItem(IDC_TABLE, &browser));
    table.InsertColumn(0, u"Name", LVCFMT_LEFT, 60);
    table.InsertItem(0, u"A4");
    table.InsertItem(1, u"A3");
    CRect row;
    ASSERT_TRUE(table.GetItemRect(1, &row, LVIR_BOUNDS));
    CRect list;
    table.GetWindowRect(&list);

    // The pop-up belongs to the list and is moved to screen coordinates: 10 pixels right of the row, 5 below.
    CDialog popup;
    ASSERT_TRUE(popup.Create(IDD_CONFIRM, &table));
    CRect size;
    popup.GetWindowRect(&size);
    const int x = list.left + row.left + 10;
    const int y = list.top + row.bottom + 5;
    popup.MoveWindow(x, y, size.Width(), size.Height());
    CRect placed;
    popup.GetWindowRect(&placed);
    EXPECT_EQ(text_of(placed), text_of(CRect(x, y, x + size.Width(), y + size.Height())));
    POINT corner{placed.left, placed.top};
    ::ScreenToClient(table.m_hWnd, &corner);
    EXPECT_EQ(corner.x, row.left + 10);
    EXPECT_EQ(corner.y, row.bottom + 5);
    popup.ShowWindow(SW_SHOW);
    EXPECT_EQ(WindowFromPoint(POINT{x + 1, y + 1}), popup.m_hWnd) << "the pop-up lies over the dialog";

    // A child dialog moves within its parent's client area.
    CDialog page;
    ASSERT_TRUE(page.Create(IDD_PAGE_GENERAL, &browser));
    page.MoveWindow(10, 20, 50, 40);
    CRect inside;
    page.GetWindowRect(&inside);
    CRect dialog;
    browser.GetWindowRect(&dialog);
    EXPECT_EQ(text_of(inside), text_of(CRect(dialog.left + 10, dialog.top + 20, dialog.left + 60, dialog.top + 60)));
    popup.DestroyWindow();
    page.DestroyWindow();
    session.ok();
  });
  browser.DoModal();
}

TEST_F(PopupPlacementTest, ProgressBarsKeepTheirRangePositionAndColours) {
  const HWND owner = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  const HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 20, owner, nullptr,
                                   nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  struct Step {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    LRESULT answer;  // the value before, as each of these answers
    int pos_after;
  };
  const Step steps[] = {
      {PBM_SETRANGE, 0, MAKELPARAM(0, 100), MAKELRESULT(0, 100), 0},
      {PBM_SETPOS, 140, 0, 0, 100},  // held to the range
      {PBM_SETRANGE32, 10, 50, MAKELRESULT(0, 100), 50},
      {PBM_SETPOS, 5, 0, 50, 10},
      {PBM_SETBARCOLOR, 0, RGB(0, 43, 95), CLR_DEFAULT, 10},
      {PBM_SETBARCOLOR, 0, RGB(1, 2, 3), RGB(0, 43, 95), 10},
      {PBM_SETBKCOLOR, 0, RGB(255, 255, 255), CLR_DEFAULT, 10},
      {PBM_GETBARCOLOR, 0, 0, RGB(1, 2, 3), 10},
      {PBM_GETBKCOLOR, 0, 0, RGB(255, 255, 255), 10},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(SendMessageW(bar, step.message, step.wparam, step.lparam), step.answer) << step.message;
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), step.pos_after) << step.message;
  }
  DestroyWindow(owner);
}

}  // namespace
