// Sorted owner-drawn lists without strings: the owner places each item through WM_COMPAREITEM.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_ids.h"
#include "ui/afxwin.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

// Every WM_COMPAREITEM the owner receives is copied here in order. SetUp clears it before each
// parameterised test, and FindingAValueAsksTheOwnerToo clears it again after adding, so only the
// find's comparisons remain.
std::vector<COMPAREITEMSTRUCT> asked;

// The owner orders items by their values.
LRESULT CALLBACK comparing_owner_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Every message other than a comparison, including those of window creation, goes to the default
  // procedure, so only comparisons are recorded.
  if (message != WM_COMPAREITEM) return DefWindowProcW(window, message, wparam, lparam);
  const auto& compare = *reinterpret_cast<LPCOMPAREITEMSTRUCT>(lparam);
  // The whole structure is copied, so the test can read it after SendMessageW has returned.
  asked.push_back(compare);
  // Orders by item data alone. Adding 10 to a list holding only 30 compares 10 with 30 and answers
  // -1, so 10 goes in front.
  if (compare.itemData1 == compare.itemData2) return 0;
  return compare.itemData1 < compare.itemData2 ? -1 : 1;
}

// One control kind: its class, its sort style, the message ids to add, find, read data and count,
// and the CtlType the owner must see. The instantiation below supplies a ComboBox row and a
// ListBox row.
struct ListKind {
  const char16_t* class_name;
  DWORD style;
  UINT add, find, get_data, count;
  UINT control_type;
};

class OwnerSortedListTest : public UiTest, public ::testing::WithParamInterface<ListKind> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    asked.clear();
    WNDCLASSW owner{};
    owner.lpfnWndProc = comparing_owner_proc;
    owner.lpszClassName = u"SortingOwner";
    // The class is registered in each SetUp and unregistered in TearDown, so the second
    // parameter's run can register the same name again.
    ASSERT_NE(RegisterClassW(&owner), 0);
    owner_ = CreateWindowExW(0, u"SortingOwner", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // The list is a child of owner_, so its comparisons reach comparing_owner_proc. The menu
    // argument carries the control id 77 that the comparisons are checked against.
    list_ = CreateWindowExW(0, GetParam().class_name, u"", WS_CHILD | GetParam().style, 0, 0, 50, 50, owner_,
                            reinterpret_cast<HMENU>(77), nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    UnregisterClassW(u"SortingOwner", nullptr);
    UiTest::TearDown();
  }
  // The style has no strings flag, so the LPARAM is kept as the item's data and compared as a
  // number. The answer is the index the item landed at.
  LRESULT add(ULONG_PTR value) { return SendMessageW(list_, GetParam().add, 0, static_cast<LPARAM>(value)); }
  // Reads the item data index by index up to the count, giving the list's order.
  std::vector<ULONG_PTR> values() {
    std::vector<ULONG_PTR> out;
    const auto count = SendMessageW(list_, GetParam().count, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      out.push_back(static_cast<ULONG_PTR>(SendMessageW(list_, GetParam().get_data, static_cast<WPARAM>(i), 0)));
    }
    return out;
  }
  HWND owner_ = nullptr;
  HWND list_ = nullptr;
};

TEST_P(OwnerSortedListTest, ItemsGoWhereTheOwnerSays) {
  EXPECT_EQ(add(30), 0);
  EXPECT_TRUE(asked.empty()) << "the first item needs no comparison";
  // Walking the adds: 30 is at 0. Then 10 goes in front of it at 0. Then 20 goes between, at 1.
  // The second 10 lands at 1, after the first 10.
  EXPECT_EQ(add(10), 0);
  EXPECT_EQ(add(20), 1);
  EXPECT_EQ(add(10), 1) << "an equal item goes after its equals";
  EXPECT_EQ(values(), (std::vector<ULONG_PTR>{10, 10, 20, 30}));
  ASSERT_FALSE(asked.empty());
  // itemID1 is -1 for the item being placed. itemID2 indexes an existing item, so it stays below
  // 4, the most the list ever holds.
  for (const COMPAREITEMSTRUCT& compare : asked) {
    EXPECT_EQ(compare.CtlType, GetParam().control_type);
    EXPECT_EQ(compare.CtlID, 77u);
    EXPECT_EQ(compare.hwndItem, list_);
    EXPECT_EQ(compare.itemID1, static_cast<UINT>(-1)) << "the new item is not in the list yet";
    EXPECT_LT(compare.itemID2, 4u);
  }
}

TEST_P(OwnerSortedListTest, FindingAValueAsksTheOwnerToo) {
  for (ULONG_PTR value : {5u, 7u, 9u}) add(value);
  asked.clear();
  // A wparam of -1 searches from the start. In {5, 7, 9}, the value 7 is found at 1 by asking the
  // owner, and 8 compares equal to nothing, so the answer is -1.
  EXPECT_EQ(SendMessageW(list_, GetParam().find, static_cast<WPARAM>(-1), 7), 1);
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(SendMessageW(list_, GetParam().find, static_cast<WPARAM>(-1), 8), -1);
}

// The name generator suffixes each instance "Combo" or "List" by its control type.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OwnerSortedListTest,
    ::testing::Values(ListKind{u"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT, CB_ADDSTRING,
                               CB_FINDSTRING, CB_GETITEMDATA, CB_GETCOUNT, ODT_COMBOBOX},
                      ListKind{u"ListBox", LBS_OWNERDRAWFIXED | LBS_SORT, LB_ADDSTRING, LB_FINDSTRING,
                               LB_GETITEMDATA, LB_GETCOUNT, ODT_LISTBOX}),
    [](const ::testing::TestParamInfo<ListKind>& info) { return info.param.control_type == ODT_COMBOBOX ? "Combo" : "List"; });

// The framework hands the comparison to the control's own class, as it does owner drawing.
class CRankedCombo : public CComboBox {
 public:
  // The framework routes the comparison to this override, which counts the calls and orders by
  // item data as the owner procedure does.
  int CompareItem(LPCOMPAREITEMSTRUCT compare) override {
    ++asked_count;
    return compare->itemData1 < compare->itemData2 ? -1 : compare->itemData1 > compare->itemData2 ? 1 : 0;
  }
  int asked_count = 0;
};

class CRankedDialog : public CDialog {
 public:
  CRankedDialog() : CDialog(IDD_DEMO) {}
  CRankedCombo m_swatch;
  std::vector<ULONG_PTR> order;

 protected:
  // DDX_Control attaches IDC_SWATCH to m_swatch, and that is what routes the control's comparisons
  // to CRankedCombo::CompareItem.
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, IDC_SWATCH, m_swatch); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const HWND swatch = m_swatch.m_hWnd;
    // CBS_SORT is added only after creation. The expected 10, 20, 30 shows the style takes effect
    // for the AddString calls that follow.
    SetWindowLongPtrW(swatch, GWL_STYLE, GetWindowLongPtrW(swatch, GWL_STYLE) | CBS_SORT);
    // Each value travels through AddString's string pointer, and GetItemData returns it, so the
    // control keeps it as item data.
    for (ULONG_PTR value : {30u, 10u, 20u}) m_swatch.AddString(reinterpret_cast<LPCWSTR>(value));
    for (int i = 0; i < m_swatch.GetCount(); ++i) order.push_back(m_swatch.GetItemData(i));
    return TRUE;
  }
};

TEST_F(UiTest, FrameworkComboBoxClassOrdersItsOwnItems) {
  CRankedDialog dialog;
  // order is filled during OnInitDialog, so it is complete whatever the session then does.
  driver().expect_dialog([](winplat::ui::DialogSession& session) { session.cancel(); });
  dialog.DoModal();
  EXPECT_EQ(dialog.order, (std::vector<ULONG_PTR>{10, 20, 30}));
  EXPECT_GT(dialog.m_swatch.asked_count, 0);
}

}  // namespace
