// The list control that can be told to hide its scroll bars: it keeps them until told, and drops them at
// the next frame computation after.

#include "sheet/list_ctrl_hidden_scroll.h"

#include <gtest/gtest.h>

#include "ui/commctrl.h"
#include "ui_test_support.h"

namespace {

class ListCtrlHiddenScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr));
    ASSERT_TRUE(list_.Create(WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | LVS_REPORT,
                             CRect(10, 10, 210, 110), &parent_, 1200));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    UiTest::TearDown();
  }
  void FrameChanged() {
    list_.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }

  CWnd parent_;
  CListCtrlHiddenScroll list_;
};

TEST_F(ListCtrlHiddenScrollTest, ScrollBarsGoOnlyAfterHideScrollBars) {
  const DWORD scrollBars = WS_HSCROLL | WS_VSCROLL;
  FrameChanged();
  EXPECT_EQ(list_.GetStyle() & scrollBars, scrollBars);
  list_.HideScrollBars();
  FrameChanged();
  EXPECT_EQ(list_.GetStyle() & scrollBars, 0u);
  list_.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
  EXPECT_EQ(list_.GetStyle() & scrollBars, 0u);
}

}  // namespace
