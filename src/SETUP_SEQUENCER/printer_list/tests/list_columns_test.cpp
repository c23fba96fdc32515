// The list's header: the columns keep their total width through a divider drag, the third column's divider,
// divider double clicks and column drags are refused.

#include <array>

#include "printer_list_test_support.h"
#include "ui/list_view_actions.h"

namespace velnor_test {
namespace {

using Widths = std::array<int, 3>;

class ListColumnsTest : public PrinterListTest {
 protected:
  Widths ColumnWidths() const {
    return {host_.m_list.GetColumnWidth(0), host_.m_list.GetColumnWidth(1), host_.m_list.GetColumnWidth(2)};
  }
};

TEST_F(ListColumnsTest, ADividerDragKeepsTheTotalWidth) {
  struct Case {
    const char* what;
    int column;
    int newWidth;
    Widths expected;
  };
  // Saved at the drag's start: 37, 160, 160 (total 357).
  for (const Case& c : {Case{"widening the first column shrinks the last", 0, 57, {57, 160, 140}},
                        Case{"narrowing the second column widens the last", 1, 120, {37, 120, 200}},
                        Case{"leaving the last column nothing puts all widths back", 0, 197, {37, 160, 160}},
                        Case{"far past the total puts all widths back", 1, 400, {37, 160, 160}}}) {
    SCOPED_TRACE(c.what);
    for (int column = 0; column < 3; ++column) host_.m_list.SetColumnWidth(column, column == 0 ? 37 : 160);
    EXPECT_TRUE(winplat::ui::drag_header_divider(host_.m_list.m_hWnd, c.column, c.newWidth));
    EXPECT_EQ(ColumnWidths(), c.expected);
  }
}

TEST_F(ListColumnsTest, TheThirdDividerDoubleClicksAndColumnDragsAreRefused) {
  host_.AddRow(u"a rather long model name that would widen its column", u"host", 0);
  EXPECT_FALSE(winplat::ui::drag_header_divider(host_.m_list.m_hWnd, 2, 220));
  winplat::ui::double_click_header_divider(host_.m_list.m_hWnd, 1);
  EXPECT_FALSE(winplat::ui::drag_header_item(host_.m_list.m_hWnd, 1, 0));
  EXPECT_EQ(ColumnWidths(), (Widths{37, 160, 160}));
  // The first two dividers still move.
  EXPECT_TRUE(winplat::ui::drag_header_divider(host_.m_list.m_hWnd, 1, 150));
  EXPECT_EQ(ColumnWidths(), (Widths{37, 150, 170}));
}

}  // namespace
}  // namespace velnor_test
