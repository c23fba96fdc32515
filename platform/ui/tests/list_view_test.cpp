// Report list views: rectangles and hit tests over the headings and rows, the headings' notifications that the
// owner (or the list's own object) may refuse, and the mouse's clicks, hot rows and info tips.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/afxcmn.h"
#include "ui/list_view_actions.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

struct HeardNotice {
  std::string name;
  HWND from = nullptr;
  int item = 0;
  int sub_item = 0;
  int value = 0;  // a heading's width or position; an info tip's flags
};

std::vector<HeardNotice> heard_notices;
std::map<UINT, LRESULT> answers;  // the owner's answer by notification code; 0 for the others

std::string name_of(UINT code) {
  static const std::map<UINT, std::string> names = {
      {HDN_BEGINTRACKW, "begin track"},       {HDN_TRACKW, "track"},
      {HDN_ENDTRACKW, "end track"},           {HDN_ITEMCHANGINGW, "changing"},
      {HDN_ITEMCHANGEDW, "changed"},          {HDN_BEGINDRAG, "begin drag"},
      {HDN_ENDDRAG, "end drag"},              {HDN_DIVIDERDBLCLICKW, "divider double click"},
      {NM_CLICK, "click"},                    {LVN_ITEMACTIVATE, "activate"},
      {LVN_HOTTRACK, "hot"},                  {LVN_GETINFOTIPW, "info tip"},
      {LVN_ITEMCHANGING, "item changing"},    {LVN_ITEMCHANGED, "item changed"},
  };
  const auto found = names.find(code);
  return found == names.end() ? "" : found->second;
}

LRESULT CALLBACK notice_owner_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_NOTIFY) return DefWindowProcW(window, message, wparam, lparam);
  auto* notice = reinterpret_cast<NMHDR*>(lparam);
  const std::string name = name_of(notice->code);
  if (name.empty()) return 0;
  HeardNotice entry{name, notice->hwndFrom};
  if (notice->code >= HDN_TRACKW && notice->code <= HDN_ITEMCHANGINGW) {
    const auto* header = reinterpret_cast<NMHEADERW*>(lparam);
    entry.item = header->iItem;
    if (header->pitem) entry.value = (header->pitem->mask & HDI_ORDER) ? header->pitem->iOrder : header->pitem->cxy;
  } else if (notice->code == HDN_BEGINDRAG || notice->code == HDN_ENDDRAG) {
    const auto* header = reinterpret_cast<NMHEADERW*>(lparam);
    entry.item = header->iItem;
    entry.value = header->pitem->iOrder;
  } else if (notice->code == LVN_GETINFOTIPW) {
    auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(lparam);
    entry.item = tip->iItem;
    entry.value = static_cast<int>(tip->dwFlags);
    entry.name += " \"" + utf8(tip->pszText) + "\"";
  } else if (notice->code == NM_CLICK || notice->code == LVN_ITEMACTIVATE) {
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(lparam);
    entry.item = click->iItem;
    entry.sub_item = click->iSubItem;
  } else {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(lparam);
    entry.item = change->iItem;
    entry.sub_item = change->iSubItem;
  }
  heard_notices.push_back(entry);
  const auto answer = answers.find(notice->code);
  return answer == answers.end() ? 0 : answer->second;
}

std::string names(const std::vector<HeardNotice>& list) {
  std::string out;
  for (const HeardNotice& entry : list) out += (out.empty() ? "" : ", ") + entry.name;
  return out;
}

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

// A report list of 200 x 120 pixels with three columns 20, 80 and 60 wide and three rows.
class ListViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    heard_notices.clear();
    answers.clear();
    WNDCLASSW owner{};
    owner.lpfnWndProc = notice_owner_proc;
    owner.lpszClassName = u"ListOwner";
    ASSERT_NE(RegisterClassW(&owner), 0);
    owner_ = CreateWindowExW(0, u"ListOwner", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    UnregisterClassW(u"ListOwner", nullptr);
    UiTest::TearDown();
  }
  void make_list(DWORD style, DWORD extended) {
    list_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 10, 10, 200, 120,
                            owner_, reinterpret_cast<HMENU>(77), nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extended);
    const int widths[] = {20, 80, 60};
    for (int column = 0; column < 3; ++column) {
      LVCOLUMNW record{};
      record.mask = LVCF_WIDTH | LVCF_TEXT;
      record.cx = widths[column];
      std::u16string heading = u"Column";
      record.pszText = heading.data();
      SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&record));
    }
    const char16_t* names[] = {u"Alpha", u"A rather long printer name", u"Gamma"};
    for (int row = 0; row < 3; ++row) {
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = row;
      item.pszText = const_cast<LPWSTR>(names[row]);
      item.lParam = 100 + row;
      SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    heard_notices.clear();
  }
  HWND header() const { return reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0)); }
  int width(int column) const { return static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, column, 0)); }
  std::vector<int> order() const {
    std::vector<int> out(3);
    SendMessageW(list_, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(out.data()));
    return out;
  }
  RECT sub_item_rect(int item, int sub_item, int code) const {
    RECT rect{code, sub_item, 0, 0};
    EXPECT_TRUE(SendMessageW(list_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
    return rect;
  }
  void select(int item) {
    LVITEMW state{};
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
  }
  UINT selected(int item) const {
    return static_cast<UINT>(SendMessageW(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_SELECTED));
  }

  HWND owner_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(ListViewTest, RowsLieBelowTheHeadingsAndCellsFollowTheDisplayOrder) {
  make_list(0, LVS_EX_HEADERDRAGDROP);
  ASSERT_NE(header(), nullptr);
  RECT heading{};
  ASSERT_TRUE(SendMessageW(header(), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&heading)));
  EXPECT_EQ(text_of(heading), "20,0,100,20");
  struct Case {
    int item, sub_item, code;
    const char* rect;
  };
  const Case cases[] = {
      {0, 0, LVIR_BOUNDS, "0,20,160,36"},  {1, 0, LVIR_BOUNDS, "0,36,160,52"}, {2, 1, LVIR_BOUNDS, "20,52,100,68"},
      {2, 2, LVIR_LABEL, "100,52,160,68"}, {0, 0, LVIR_LABEL, "0,20,20,36"},   {0, 0, LVIR_ICON, "0,20,0,36"},
  };
  for (const Case& c : cases) {
    RECT rect{c.code, 0, 0, 0};
    const UINT message = c.sub_item ? LVM_GETSUBITEMRECT : LVM_GETITEMRECT;
    rect.top = c.sub_item;
    ASSERT_TRUE(SendMessageW(list_, message, static_cast<WPARAM>(c.item), reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(text_of(rect), c.rect) << "item " << c.item << " sub-item " << c.sub_item << " part " << c.code;
  }
  RECT none{LVIR_BOUNDS, 0, 0, 0};
  EXPECT_FALSE(SendMessageW(list_, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&none))) << "no fourth row";
  EXPECT_EQ(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0), 6) << "(120 - 20) / 16 rows fit";
  ASSERT_TRUE(MoveWindow(list_, 10, 10, 260, 60, FALSE));
  EXPECT_EQ(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0), 2);
  RECT headings{};
  GetWindowRect(header(), &headings);
  EXPECT_EQ(headings.right - headings.left, 260) << "the headings follow the list's width";

  // The last column dragged to the front: the cells move with their headings.
  ASSERT_TRUE(winplat::ui::drag_header_item(list_, 2, 0));
  EXPECT_EQ(order(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(text_of(sub_item_rect(1, 2, LVIR_BOUNDS)), "0,36,60,52");
  EXPECT_EQ(text_of(sub_item_rect(1, 1, LVIR_BOUNDS)), "80,36,160,52");
}

TEST_F(ListViewTest, ASmallImageListPutsTheIconBeforeTheLabel) {
  make_list(0, 0);
  const HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(list_, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), icons);
  EXPECT_EQ(text_of(sub_item_rect(1, 0, LVIR_ICON)), "0,36,16,52");
  EXPECT_EQ(text_of(sub_item_rect(1, 0, LVIR_LABEL)), "16,36,20,52");
  LVHITTESTINFO hit{};
  hit.pt = {5, 40};
  EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
  SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
  ImageList_Destroy(icons);
}

TEST_F(ListViewTest, HitTestsFindRowsAndCells) {
  struct Case {
    DWORD extended;
    POINT point;
    int item;      // LVM_HITTEST
    UINT flags;
    int cell_item;  // LVM_SUBITEMHITTEST
    int cell_sub_item;
  };
  const Case cases[] = {
      {0, {10, 40}, 1, LVHT_ONITEMLABEL, 1, 0},
      {0, {50, 40}, -1, LVHT_NOWHERE, 1, 1},  // beside the first column, only a full row is the item
      {LVS_EX_FULLROWSELECT, {50, 40}, 1, LVHT_ONITEMLABEL, 1, 1},
      {LVS_EX_FULLROWSELECT, {159, 67}, 2, LVHT_ONITEMLABEL, 2, 2},
      {LVS_EX_FULLROWSELECT, {170, 40}, -1, LVHT_NOWHERE, -1, 0},  // right of the last column
      {LVS_EX_FULLROWSELECT, {50, 70}, -1, LVHT_NOWHERE, -1, 0},   // below the last row
      {LVS_EX_FULLROWSELECT, {50, 10}, -1, LVHT_ABOVE, -1, 0},     // on the headings
      {LVS_EX_FULLROWSELECT, {-3, 40}, -1, LVHT_TOLEFT, -1, 0},
      {LVS_EX_FULLROWSELECT, {50, 125}, -1, LVHT_BELOW, -1, 0},
  };
  make_list(0, 0);
  for (const Case& c : cases) {
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, c.extended);
    LVHITTESTINFO hit{};
    hit.pt = c.point;
    EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << c.point.x << "," << c.point.y;
    EXPECT_EQ(hit.flags, c.flags) << c.point.x << "," << c.point.y;
    LVHITTESTINFO cell{};
    cell.pt = c.point;
    EXPECT_EQ(SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&cell)), c.cell_item);
    EXPECT_EQ(cell.iSubItem, c.cell_sub_item) << c.point.x << "," << c.point.y;
  }
  make_list(LVS_NOCOLUMNHEADER, 0);
  EXPECT_EQ(header(), nullptr);
  EXPECT_EQ(text_of(sub_item_rect(0, 1, LVIR_BOUNDS)), "20,0,100,16") << "without headings the rows start at the top";
}

TEST_F(ListViewTest, TheOwnerHearsHeadingActionsAndMayRefuseThem) {
  struct Case {
    const char* action;
    UINT refused;  // the notification the owner answers 1
    const char* heard;
    int width_after;          // of column 1
    std::vector<int> order_after;
  };
  const Case cases[] = {
      {"divider", 0, "begin track, track, changing, changed, end track", 50, {0, 1, 2}},
      {"divider", HDN_BEGINTRACKW, "begin track", 80, {0, 1, 2}},
      {"divider", HDN_ITEMCHANGINGW, "begin track, track, changing, end track", 80, {0, 1, 2}},
      {"item", 0, "begin drag, end drag", 80, {1, 0, 2}},
      {"item", HDN_BEGINDRAG, "begin drag", 80, {0, 1, 2}},
      {"item", HDN_ENDDRAG, "begin drag, end drag", 80, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    make_list(0, LVS_EX_HEADERDRAGDROP);
    answers = {{c.refused, 1}};
    const bool done = std::string(c.action) == "divider" ? winplat::ui::drag_header_divider(list_, 1, 50)
                                                         : winplat::ui::drag_header_item(list_, 1, 0);
    EXPECT_EQ(done, c.refused == 0 || c.refused == HDN_ITEMCHANGINGW) << c.action << " " << c.heard;
    EXPECT_EQ(names(heard_notices), c.heard);
    EXPECT_EQ(width(1), c.width_after) << c.action << " " << c.heard;
    EXPECT_EQ(order(), c.order_after) << c.action << " " << c.heard;
    for (const HeardNotice& entry : heard_notices) {
      EXPECT_EQ(entry.from, header()) << "the headings' own notifications, passed on by the list";
      EXPECT_EQ(entry.item, 1);
    }
    DestroyWindow(list_);
  }
  // The end of a drag reports where the column went, the end of a track its new width.
  make_list(0, LVS_EX_HEADERDRAGDROP);
  winplat::ui::drag_header_item(list_, 2, 1);
  ASSERT_EQ(heard_notices.size(), 2u);
  EXPECT_EQ(heard_notices[0].value, 2);
  EXPECT_EQ(heard_notices[1].value, 1);
  heard_notices.clear();
  winplat::ui::drag_header_divider(list_, 0, 35);
  EXPECT_EQ(heard_notices.back().value, 35);
  // Without header drag and drop the headings stay where they are.
  make_list(0, 0);
  EXPECT_FALSE(winplat::ui::drag_header_item(list_, 1, 0));
  EXPECT_TRUE(heard_notices.empty());
}

// The list's own object sees its headings' notifications before the list passes them on.
class CRefusingList : public CListCtrl {
 public:
  BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override {
    const auto* notice = reinterpret_cast<NMHDR*>(lparam);
    if (notice->code == HDN_DIVIDERDBLCLICKW || notice->code == HDN_BEGINTRACKW) {
      *result = TRUE;
      return TRUE;
    }
    return CListCtrl::OnNotify(wparam, lparam, result);
  }
};

TEST_F(ListViewTest, ADividerDoubleClickSizesTheColumnUnlessTheListsObjectTakesIt) {
  make_list(0, 0);
  winplat::ui::double_click_header_divider(list_, 1);
  EXPECT_EQ(names(heard_notices), "divider double click, changing, changed");
  const int fitted = width(1);
  EXPECT_GT(fitted, 0);
  EXPECT_NE(fitted, 80);
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(80, 0));
  LVITEMW longer{};
  std::u16string text = u"a much, much longer cell text than any before";
  longer.iSubItem = 1;
  longer.pszText = text.data();
  SendMessageW(list_, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&longer));
  winplat::ui::double_click_header_divider(list_, 1);
  EXPECT_GT(width(1), fitted) << "sized to the widest text";

  CRefusingList refusing;
  ASSERT_TRUE(refusing.SubclassWindow(list_));
  heard_notices.clear();
  winplat::ui::double_click_header_divider(list_, 1);
  EXPECT_FALSE(winplat::ui::drag_header_divider(list_, 2, 10));
  EXPECT_TRUE(heard_notices.empty()) << names(heard_notices);
  EXPECT_EQ(width(2), 60);
  ASSERT_NE(refusing.GetHeaderCtrl(), nullptr);
  EXPECT_EQ(refusing.GetHeaderCtrl()->GetItemCount(), 3);
}

TEST_F(ListViewTest, AClickSelectsTheRowHitAndOneClickActivationActivatesIt) {
  struct Case {
    DWORD extended;
    POINT point;
    const char* heard;
    int item, sub_item;  // of the click
  };
  const Case cases[] = {
      {LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE, {120, 60},
       "item changing, item changed, item changing, item changed, click, activate", 2, 2},
      {LVS_EX_FULLROWSELECT, {50, 60}, "item changing, item changed, item changing, item changed, click", 2, 1},
      {0, {50, 60}, "item changing, item changed, click", -1, 0},  // the selected row let go; nothing hit
      {LVS_EX_ONECLICKACTIVATE, {150, 100}, "item changing, item changed, click", -1, 0},
  };
  for (const Case& c : cases) {
    make_list(LVS_SINGLESEL, c.extended);
    select(0);
    heard_notices.clear();
    SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, at(c.point.x, c.point.y));
    EXPECT_EQ(names(heard_notices), c.heard) << c.point.x << "," << c.point.y;
    ASSERT_FALSE(heard_notices.empty());
    const HeardNotice& click =
        heard_notices[heard_notices.size() - (std::string(c.heard).ends_with("activate") ? 2 : 1)];
    EXPECT_EQ(click.item, c.item);
    EXPECT_EQ(click.sub_item, c.sub_item);
    EXPECT_EQ(selected(0), 0u);
    EXPECT_EQ(selected(2), c.item == 2 ? LVIS_SELECTED : 0u);
    EXPECT_EQ(GetFocus(), list_);
    DestroyWindow(list_);
  }
}

TEST_F(ListViewTest, TheMouseOverARowTracksItAndAsksForItsInfoTipOnce) {
  make_list(0, LVS_EX_ONECLICKACTIVATE | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(100, 0));
  heard_notices.clear();
  SendMessageW(list_, WM_MOUSEMOVE, 0, at(50, 40));
  SendMessageW(list_, WM_MOUSEMOVE, 0, at(120, 44));
  SendMessageW(list_, WM_MOUSEMOVE, 0, at(50, 25));
  SendMessageW(list_, WM_MOUSEMOVE, 0, at(50, 100));
  // The second row's name does not fit its 100-pixel column: the tip starts as the whole name.
  EXPECT_EQ(names(heard_notices), "hot, info tip \"A rather long printer name\", hot, hot, info tip \"\", hot");
  ASSERT_EQ(heard_notices.size(), 6u);
  EXPECT_EQ(heard_notices[1].value, 0);
  EXPECT_EQ(heard_notices[4].value, static_cast<int>(LVGIT_UNFOLDED)) << "\"" << heard_notices[4].name;
  EXPECT_EQ(heard_notices[5].item, -1);
  EXPECT_EQ(heard_notices[2].sub_item, 1);
  EXPECT_EQ(SendMessageW(list_, LVM_GETHOTITEM, 0, 0), -1);

  // An owner that answers the hot-tracking notice keeps the hot row where it was.
  SendMessageW(list_, WM_MOUSEMOVE, 0, at(50, 56));
  EXPECT_EQ(SendMessageW(list_, LVM_GETHOTITEM, 0, 0), 2);
  answers = {{LVN_HOTTRACK, 1}};
  SendMessageW(list_, WM_MOUSEMOVE, 0, at(50, 25));
  EXPECT_EQ(SendMessageW(list_, LVM_GETHOTITEM, 0, 0), 2);
}

// A list that notes where the mouse was when the framework asked it for the tool there.
class CPointNotingList : public CListCtrl {
 public:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO*) const override {
    asked.push_back(point);
    return -1;
  }
  mutable std::vector<CPoint> asked;
};

TEST_F(ListViewTest, WithTooltipsOnTheMouseAsksTheWindowForTheToolUnderIt) {
  make_list(0, 0);
  CPointNotingList noting;
  ASSERT_TRUE(noting.SubclassWindow(list_));
  SendMessageW(list_, WM_MOUSEMOVE, 0, at(30, 40));
  EXPECT_TRUE(noting.asked.empty()) << "tooltips are off";
  noting.EnableToolTips(TRUE);
  SendMessageW(list_, WM_MOUSEMOVE, 0, at(30, 40));
  ASSERT_EQ(noting.asked.size(), 1u);
  EXPECT_EQ(noting.asked[0].x, 30);
  EXPECT_EQ(noting.asked[0].y, 40);
  // A child with an object of its own: its parent's tool is asked for, in the parent's coordinates.
  CWnd child;
  ASSERT_TRUE(child.SubclassWindow(header()));
  SendMessageW(header(), WM_MOUSEMOVE, 0, at(5, 6));
  ASSERT_EQ(noting.asked.size(), 2u);
  EXPECT_EQ(noting.asked[1].x, 5);
  EXPECT_EQ(noting.asked[1].y, 6);

  // The framework's own answer names the control under the point.
  CWnd owner;
  ASSERT_TRUE(owner.Attach(owner_));
  TOOLINFO tool{};
  EXPECT_EQ(owner.OnToolHitTest(CPoint(20, 20), &tool), 77);
  EXPECT_EQ(tool.uId, reinterpret_cast<UINT_PTR>(list_));
  EXPECT_EQ(tool.uFlags & TTF_IDISHWND, TTF_IDISHWND);
  EXPECT_EQ(owner.OnToolHitTest(CPoint(250, 150), &tool), -1) << "no control there";
  owner.Detach();
}

}  // namespace
