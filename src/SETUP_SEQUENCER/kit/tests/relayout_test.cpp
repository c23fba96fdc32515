/*
 * Tests that RelayoutControls moves each child window to the rectangle in its row of the mode's
 * table, as RelayoutTable returns it. Windows past the table's last row, and every window under a
 * mode without a table, keep the rectangle (1, 2, 3, 4) they were created with. The fixture makes
 * a popup parent and owns the child CWnd objects, so each case can drop them and make a fresh set.
 */
#include "kit/relayout.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui_test_support.h"

namespace {

class RelayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent_ = CreateWindowExW(0, AfxRegisterWndClass(0), u"Wizard", WS_POPUP | WS_VISIBLE, 0, 0, 500, 430, nullptr,
                              nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The child CWnd objects go before the parent window they live in is destroyed.
    controls_.clear();
    DestroyWindow(parent_);
    UiTest::TearDown();
  }
  std::vector<CWnd*> MakeControls(std::size_t count) {
    std::vector<CWnd*> windows;
    for (std::size_t i = 0; i < count; ++i) {
      auto control = std::make_unique<CWnd>();
      EXPECT_TRUE(control->Create(AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, CRect(1, 2, 3, 4),
                                  CWnd::FromHandle(parent_), static_cast<UINT>(1000 + i)));
      windows.push_back(control.get());
      controls_.push_back(std::move(control));
    }
    return windows;
  }
  // The placement's normal rectangle is what the table rows are compared with. The test also reads
  // the live window rectangle to check that the two agree.
  static CRect NormalPosition(const CWnd* window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    window->GetWindowPlacement(&placement);
    return CRect(placement.rcNormalPosition);
  }

  HWND parent_ = nullptr;
  std::vector<std::unique_ptr<CWnd>> controls_;
};

TEST_F(RelayoutTest, EachWindowTakesItsRowOfTheModesTable) {
  struct Case {
    int mode;
    std::size_t rows;
    std::size_t row;
    CRect expected;  // left, top, right, bottom
  };
  const Case cases[] = {
      {RELAYOUT_INSTALL_WIZARD, 32, 0, CRect(314, 397, 389, 420)},
      {RELAYOUT_INSTALL_WIZARD, 32, 2, CRect(125, 110, 488, 372)},
      {RELAYOUT_INSTALL_WIZARD, 32, 15, CRect(135, 141, 354, 161)},
      {RELAYOUT_INSTALL_WIZARD, 32, 16, CRect(135, 248, 462, 280)},
      {RELAYOUT_INSTALL_WIZARD, 32, 31, CRect(140, 306, 314, 327)},
      {RELAYOUT_UNINSTALL_WIZARD, 9, 3, CRect(92, 367, 109, 378)},
      {RELAYOUT_UNINSTALL_WIZARD, 9, 8, CRect(224, 364, 299, 384)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " row " << c.row);
    ASSERT_EQ(RelayoutTable(c.mode).size(), c.rows);
    // Each case starts from new controls with ids from 1000, so moves made in an earlier case
    // cannot show through.
    controls_.clear();
    // One window more than the table has rows: it keeps its place.
    const std::vector<CWnd*> windows = MakeControls(c.rows + 1);
    RelayoutControls(windows, c.mode);
    EXPECT_EQ(NormalPosition(windows[c.row]), c.expected);
    EXPECT_EQ(NormalPosition(windows[c.rows]), CRect(1, 2, 3, 4));
    CRect placed;
    windows[c.row]->GetWindowRect(placed);
    // GetWindowRect gives screen coordinates. Converting both corners into the parent's client
    // area makes the rectangle comparable with the table row.
    ScreenToClient(parent_, reinterpret_cast<POINT*>(&placed.left));
    ScreenToClient(parent_, reinterpret_cast<POINT*>(&placed.right));
    EXPECT_EQ(placed, c.expected) << "the window stands where its placement says";
  }
}

TEST_F(RelayoutTest, OtherModesLeaveThePlacementsAsTheyAre) {
  // Mode values other than the two relayout modes, including a negative one, have an empty table.
  for (const int mode : {0, 3, -1}) {
    EXPECT_TRUE(RelayoutTable(mode).empty());
    controls_.clear();
    const std::vector<CWnd*> windows = MakeControls(3);
    RelayoutControls(windows, mode);
    for (const CWnd* window : windows) EXPECT_EQ(NormalPosition(window), CRect(1, 2, 3, 4));
  }
}

}  // namespace
