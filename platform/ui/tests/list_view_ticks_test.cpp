// Tick boxes of report list views: where the box stands, how a press or the space bar turns it over, and what
// the owner hears and may refuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/afxcmn.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

// The tests drive a report list view that is a child of a popup owner window. The owner's
// procedure records, in `changes`, each item-changing and item-changed notice that alters a row's
// tick bits. While `refuse_changes` is set, it refuses each changing notice. SetUp empties both
// globals and registers the owner class. `make_list` must run before `tick_of` or `press`, because
// both send to `list_`. A Change compares equal only when its code, row and both masked states all
// match, so whole sequences of notices can be compared at once.
struct Change {
  UINT code = 0;
  int item = -1;
  UINT old_state = 0;
  UINT new_state = 0;
  bool operator==(const Change&) const = default;
};

// Notices are recorded in the order the list sends them. The owner procedure fills this and the
// tests read it, so SetUp clears it before each test.
std::vector<Change> changes;
bool refuse_changes = false;

// Messages other than WM_NOTIFY go to the default procedure. Notices of other kinds, and changes
// that leave the tick bits alone, are answered with 0 and not recorded.
LRESULT CALLBACK tick_owner_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_NOTIFY) return DefWindowProcW(window, message, wparam, lparam);
  // The header is the first member of the list view notice, so reading its code is valid before
  // the kind of notice is known.
  const auto* notice = reinterpret_cast<NMLISTVIEW*>(lparam);
  if (notice->hdr.code != LVN_ITEMCHANGING && notice->hdr.code != LVN_ITEMCHANGED) return 0;
  // Only the tick's part of the state: selection and focus change with presses too.
  if (!((notice->uNewState ^ notice->uOldState) & LVIS_STATEIMAGEMASK)) return 0;
  // Both states are masked to the tick bits. Ticking a row is therefore recorded as kUnticked to
  // kTicked, whatever its selection and focus do.
  changes.push_back({notice->hdr.code, notice->iItem, notice->uOldState & LVIS_STATEIMAGEMASK,
                     notice->uNewState & LVIS_STATEIMAGEMASK});
  // A nonzero answer refuses an item-changing notice. Item-changed notices, and any notice while
  // `refuse_changes` is false, get 0.
  return notice->hdr.code == LVN_ITEMCHANGING && refuse_changes;
}

// INDEXTOSTATEIMAGEMASK shifts a state image index left by 12 bits. Index 1 gives 0x1000, the
// unticked box, and index 2 gives 0x2000, the ticked one.
constexpr UINT kUnticked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kTicked = INDEXTOSTATEIMAGEMASK(2);

// A report list of 200 x 120 pixels at (10, 10) with columns 60 and 80 wide, small icons, and two rows.
class ListViewTicksTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // These globals outlive each test, so a notice or refusal left from an earlier test must not
    // leak into this one.
    changes.clear();
    refuse_changes = false;
    WNDCLASSW owner{};
    owner.lpfnWndProc = tick_owner_proc;
    owner.lpszClassName = u"TickOwner";
    // Registering fails while the class is still registered, which is why TearDown unregisters it.
    ASSERT_NE(RegisterClassW(&owner), 0);
    owner_ = CreateWindowExW(0, u"TickOwner", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // Its 16-pixel images match the 16-pixel icon box that the geometry test expects.
    images_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  }
  void TearDown() override {
    // Destroying the owner also destroys its child list. The image list is freed only after that,
    // so the list never holds a freed image list.
    DestroyWindow(owner_);
    ImageList_Destroy(images_);
    UnregisterClassW(u"TickOwner", nullptr);
    UiTest::TearDown();
  }

  // The rows are added before the extended style is set when `rows_first`.
  void make_list(DWORD extended, bool rows_first = false) {
    list_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 200, 120, owner_,
                            reinterpret_cast<HMENU>(77), nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
    // Exactly one of this call and the call after the rows sets the style, so the two orders can
    // be checked against each other.
    if (!rows_first) SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extended);
    SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
    for (int column = 0; column < 2; ++column) {
      LVCOLUMNW record{};
      record.mask = LVCF_WIDTH;
      record.cx = column == 0 ? 60 : 80;
      SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&record));
    }
    for (int row = 0; row < 2; ++row) {
      std::u16string text = row == 0 ? u"First" : u"Second";
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      // `text` lives until the end of this pass, so the pointer stays valid through the send.
      item.pszText = text.data();
      SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    if (rows_first) SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extended);
  }

  UINT tick_of(int row) const {
    // Asking only for the state-image bits gives 0 for a row without a box, and kUnticked or
    // kTicked for a row with one.
    return static_cast<UINT>(SendMessageW(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
  }
  // Only the button-down message is sent. The tests show that this alone turns a box over.
  void press(int x, int y) { SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }

  HWND owner_ = nullptr;
  HWND list_ = nullptr;
  HIMAGELIST images_ = nullptr;
};

TEST_F(ListViewTicksTest, RowsOfAListWithTickBoxesStartUnticked) {
  // Each pass destroys its list. The next call to make_list replaces `list_`, and the last list is
  // destroyed along with the owner.
  for (const bool rows_first : {false, true}) {
    SCOPED_TRACE(rows_first ? "boxes switched on over rows" : "rows added to a list with boxes");
    make_list(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, rows_first);
    EXPECT_EQ(tick_of(0), kUnticked);
    EXPECT_EQ(tick_of(1), kUnticked);
    // ListView_GetCheckState takes the state image index minus one. Unticked gives (0x1000 >> 12)
    // - 1 = 0, and a list without boxes gives 0 - 1 = -1.
    EXPECT_EQ(ListView_GetCheckState(list_, 1), FALSE);
    DestroyWindow(list_);
  }
  make_list(LVS_EX_FULLROWSELECT);
  EXPECT_EQ(tick_of(0), 0u);
  EXPECT_EQ(ListView_GetCheckState(list_, 0), -1) << "no box at all";
}

TEST_F(ListViewTicksTest, TheBoxStandsBeforeTheIconAndIsHitOnItsOwn) {
  make_list(LVS_EX_CHECKBOXES);
  RECT icon{};
  icon.left = LVIR_ICON;
  SendMessageW(list_, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon));
  RECT label{};
  label.left = LVIR_LABEL;
  SendMessageW(list_, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
  // Rows start below the 20-pixel headings and are 16 pixels high.
  EXPECT_EQ((std::vector<LONG>{icon.left, icon.top, icon.right, icon.bottom}), (std::vector<LONG>{16, 36, 32, 52}));
  EXPECT_EQ(label.left, 32);

  struct Case {
    int x;
    UINT flags;
  };
  // Right edges are exclusive, so x 15 is still in the box and x 16 is the first pixel of the
  // icon. The label starts at x 32, so x 40 hits it.
  for (const Case c : {Case{0, LVHT_ONITEMSTATEICON}, Case{15, LVHT_ONITEMSTATEICON}, Case{16, LVHT_ONITEMICON},
                       Case{40, LVHT_ONITEMLABEL}}) {
    SCOPED_TRACE(c.x);
    LVHITTESTINFO hit{};
    hit.pt = POINT{c.x, 40};
    EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, c.flags);
  }
}

TEST_F(ListViewTicksTest, APressOnTheBoxTurnsItOverAndSelectsTheRow) {
  make_list(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  // The point (8, 40) lies inside row 1's box, at x 0 to 16 and y 36 to 52.
  press(8, 40);
  EXPECT_EQ(tick_of(1), kTicked);
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMSTATE, 1, LVIS_SELECTED), static_cast<LRESULT>(LVIS_SELECTED));
  press(8, 40);
  EXPECT_EQ(tick_of(1), kUnticked);
  // x 100 falls in the second column, which spans 60 to 140. With full-row selection this still
  // hits row 1, but it changes only selection and focus, which the owner procedure does not
  // record.
  press(100, 40);
  EXPECT_EQ(tick_of(1), kUnticked) << "a press beside the box only selects";
  // There are exactly two pairs of notices, one for each press on the box. The press beside the
  // box adds none.
  EXPECT_EQ(changes, (std::vector<Change>{{LVN_ITEMCHANGING, 1, kUnticked, kTicked},
                                          {LVN_ITEMCHANGED, 1, kUnticked, kTicked},
                                          {LVN_ITEMCHANGING, 1, kTicked, kUnticked},
                                          {LVN_ITEMCHANGED, 1, kTicked, kUnticked}}));
}

TEST_F(ListViewTicksTest, TheSpaceBarTurnsTheFocusedRowOver) {
  make_list(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  // y 24 lies in row 0, which spans y 20 to 36.
  press(100, 24);  // focuses row 0
  SendMessageW(list_, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(tick_of(0), kTicked);
  EXPECT_EQ(tick_of(1), kUnticked);
}

TEST_F(ListViewTicksTest, TheOwnerMayRefuseATick) {
  make_list(LVS_EX_CHECKBOXES);
  refuse_changes = true;
  press(8, 24);
  EXPECT_EQ(tick_of(0), kUnticked);
  // No item-changed notice follows, since the refused change never happens.
  EXPECT_EQ(changes, (std::vector<Change>{{LVN_ITEMCHANGING, 0, kUnticked, kTicked}}));
}

TEST_F(ListViewTicksTest, TheFrameworkListTicksAndReadsRows) {
  make_list(LVS_EX_CHECKBOXES);
  CListCtrl list;
  // The framework wrapper and the ListView macros act on the same window, so a tick set through
  // either one is read back by the other.
  list.Attach(list_);
  EXPECT_TRUE(list.SetCheck(1));
  EXPECT_TRUE(list.GetCheck(1));
  EXPECT_FALSE(list.GetCheck(0));
  ListView_SetCheckState(list_, 0, TRUE);
  EXPECT_TRUE(list.GetCheck(0));
  EXPECT_TRUE(list.SetCheck(1, FALSE));
  EXPECT_FALSE(list.GetCheck(1));
  // Detaching leaves the window to the fixture, which destroys it with its owner in TearDown.
  list.Detach();
}

}  // namespace
