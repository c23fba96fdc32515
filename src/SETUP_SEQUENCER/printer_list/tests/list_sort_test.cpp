// Sorting the list: by the second column's text, then the third's, code unit by code unit; equal rows keep
// their order.

#include <vector>

#include "printer_list_test_support.h"

namespace velnor_test {
namespace {

using ListSortTest = PrinterListTest;

TEST_F(ListSortTest, RowsSortByNameThenBySecondColumnAndEqualRowsKeepTheirOrder) {
  struct Row {
    const char16_t* name;
    const char16_t* second;
  };
  const std::vector<Row> rows = {{u"Jiv TW 2100", u"studio"}, {u"Jiv CW 3600", u"hall"}, {u"Jiv TW 2100", u"hall"},
                                 {u"Jiv CW 3600", u"hall"},   {u"jiv aw 1000", u"attic"}, {u"Jiv CW 3600", u"Hall"}};
  for (std::size_t data = 0; data < rows.size(); ++data) host_.AddRow(rows[data].name, rows[data].second, data);

  host_.m_list.SortRows();

  // Upper case before lower case; equal rows (1 and 3) in the order they were added.
  const std::vector<DWORD_PTR> expected = {5, 1, 3, 2, 0, 4};
  std::vector<DWORD_PTR> order;
  for (int row = 0; row < host_.m_list.GetItemCount(); ++row) order.push_back(host_.m_list.GetItemData(row));
  EXPECT_EQ(order, expected);
}

TEST_F(ListSortTest, TheComparisonIsConsistent) {
  host_.AddRow(u"Jiv CW 3600", u"hall", 10);
  host_.AddRow(u"Jiv CW 3600", u"hall", 11);
  host_.AddRow(u"Jiv CW 3600", u"studio", 12);
  const auto list = reinterpret_cast<LPARAM>(&host_.m_list);
  EXPECT_EQ(CListCtrlEx::CompareListRows(10, 11, list), 0) << "equal rows compare equal";
  EXPECT_EQ(CListCtrlEx::CompareListRows(11, 10, list), 0);
  EXPECT_LT(CListCtrlEx::CompareListRows(10, 12, list), 0);
  EXPECT_GT(CListCtrlEx::CompareListRows(12, 10, list), 0);
}

}  // namespace
}  // namespace velnor_test
