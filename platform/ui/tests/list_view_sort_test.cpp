// Sorting a list view with a comparison that reads the rows it compares, as owners' comparisons do: the rows
// stay readable while the sort runs, and equal rows keep their order.

#include <string>
#include <vector>

#include "ui/afxcmn.h"
#include "ui/tests/ui_test_support.h"

namespace {

using ListViewSortTest = UiTest;

// Compares the texts of the rows that carry the two item data values.
int CALLBACK CompareRowTexts(LPARAM first, LPARAM second, LPARAM list) {
  const auto& view = *reinterpret_cast<const CListCtrl*>(list);
  const auto text = [&view](LPARAM data) {
    for (int row = 0; row < view.GetItemCount(); ++row) {
      if (view.GetItemData(row) == static_cast<DWORD_PTR>(data)) {
        return std::u16string(view.GetItemText(row, 0).GetString());
      }
    }
    return std::u16string(u"(missing)");
  };
  const int order = text(first).compare(text(second));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

TEST_F(ListViewSortTest, AComparisonThatReadsTheRowsSortsThemStably) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"parent", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
  CListCtrl list;
  ASSERT_TRUE(list.CreateEx(0, WC_LISTVIEWW, u"", WS_CHILD | LVS_REPORT, 0, 0, 300, 300, parent.m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(7))));
  list.InsertColumn(0, u"Name", LVCFMT_LEFT, 100);
  const std::vector<std::u16string> names = {u"m", u"c", u"x", u"c", u"a", u"q", u"c", u"b", u"z", u"d",
                                             u"e", u"c", u"k", u"a", u"y", u"j", u"c", u"h", u"f", u"g"};
  for (std::size_t data = 0; data < names.size(); ++data) {
    const int row = list.InsertItem(static_cast<int>(data), names[data].c_str());
    list.SetItemData(row, data);
  }
  EXPECT_TRUE(list.SortItems(&CompareRowTexts, reinterpret_cast<DWORD_PTR>(&list)));

  std::vector<DWORD_PTR> order;
  for (int row = 0; row < list.GetItemCount(); ++row) order.push_back(list.GetItemData(row));
  const std::vector<DWORD_PTR> expected = {4, 13, 7, 1, 3, 6, 11, 16, 9, 10, 18, 19, 17, 15, 12, 0, 5, 2, 14, 8};
  EXPECT_EQ(order, expected);
  parent.DestroyWindow();
}

}  // namespace
