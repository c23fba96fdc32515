// The feed and belt lists: their items from the description, the selection, the reported entry's mark, and
// its drawing on a window's recording DC.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "finishing/device_combo.h"
#include "settings/printer_description.h"
#include "ui_test_support.h"

namespace {

using winplat::ui::DrawCall;
using winplat::ui::RecordingDC;

// One list entry as the test reads it back: its text and its item data. The defaulted == lets
// EXPECT_EQ compare whole vectors of entries at once.
struct Item {
  std::u16string text;
  std::uint32_t value;
  bool operator==(const Item&) const = default;
};

// gtest finds PrintTo by argument-dependent lookup and uses it to print Items in failure messages.
// The value is printed in hex so that kReportedEntryBit stands out.
void PrintTo(const Item& item, std::ostream* out) { *out << '"' << utf8(item.text) << "\" 0x" << std::hex << item.value; }

// Each test gets a visible popup parent, an owner-drawn drop-down list with control id 3345 inside
// it, and a zeroed description that it fills through d().
class DeviceComboTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The parent window has to exist before the combo is created, because the combo is created as
    // its child. An ASSERT failure here stops the test before the list is used.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr));
    // CBS_OWNERDRAWFIXED sends painting to DrawItem, which the drawing tests call directly.
    // CBS_HASSTRINGS keeps each entry's text, so GetLBText can read it back.
    const DWORD style = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    ASSERT_TRUE(list_.Create(u"COMBOBOX", u"", style, CRect(10, 10, 210, 200), &parent_, 3345));
    description_ = std::make_unique<PrinterDescription>();
    // Zeroing the whole description leaves every field a test does not set at 0, for example
    // BeltNum 0 and MaxNbOfFeeds 0.
    std::memset(description_.get(), 0, sizeof *description_);
  }
  void TearDown() override {
    parent_.DestroyWindow();
    UiTest::TearDown();
  }

  std::vector<Item> Items() const {
    std::vector<Item> items;
    for (int i = 0; i < list_.GetCount(); ++i) {
      CString text;
      list_.GetLBText(i, text);
      items.push_back({std::u16string(text.GetString()), static_cast<std::uint32_t>(list_.GetItemData(i))});
    }
    return items;
  }

  // Writes the feed values in definition order, sets MaxNbOfFeeds to their count and DefConfig to
  // the default. An empty list gives a count of 0.
  void Feeds(std::initializer_list<std::int32_t> values, std::int32_t defaults) {
    d().MaxNbOfFeeds = static_cast<std::int32_t>(values.size());
    std::copy(values.begin(), values.end(), d().FeedConfiguration);
    d().DefConfig = defaults;
  }

  PrinterDescription& d() { return *description_; }

  CWnd parent_;
  CDeviceCombo list_;
  std::unique_ptr<PrinterDescription> description_;
};

TEST_F(DeviceComboTest, FeedsInReverseOrderSelectedByConfigurationElseDefault) {
  Feeds({0x10000, 0x20001, 0x30002}, 0x30002);
  struct Case {
    std::int32_t configured, reported;
    int selected;
    int marked;  // -1: none
  };
  // Each case is: configured value, reported value, expected selected index, expected marked
  // index. In the second case 0x10000 is the definition's first feed, so it is last in the list at
  // index 2, and the reported 0x30002 is first at index 0. In the third case 0x50000 is not
  // listed, so the default 0x30002 at index 0 is selected.
  const Case cases[] = {
      {0x20001, 0x20001, 1, 1},  // the configured and the reported entry may be the same
      {0x10000, 0x30002, 2, 0},
      {0x50000, 0, 0, -1},       // not in the list: the default; nothing reported, nothing marked
      {0x50000, 0x70000, 0, -1},
  };
  // The same combo is filled four times and must still hold exactly three entries each time. So
  // each Fill replaces the previous entries and marks instead of appending to them.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.configured << " " << c.reported);
    EXPECT_EQ(list_.Fill(&d(), c.configured, c.reported, kFeedListKind, 0, nullptr), c.selected);
    EXPECT_EQ(list_.GetCurSel(), c.selected);
    std::vector<Item> expected = {{u"3 roll(s) - 2 tray(s)", 0x30002}, {u"2 roll(s) - 1 tray(s)", 0x20001},
                                  {u"1 roll(s)", 0x10000}};
    // The reported entry's item data is its value with kReportedEntryBit OR-ed in; the text is
    // unchanged.
    if (c.marked >= 0) expected[static_cast<std::size_t>(c.marked)].value |= kReportedEntryBit;
    EXPECT_EQ(Items(), expected);
  }
}

// When neither the configured value nor DefConfig is in the list, Fill returns -1 and selects
// nothing. With no feeds at all, nothing is selected even though the configured value equals the
// default.
TEST_F(DeviceComboTest, NeitherConfiguredNorDefaultSelectsNothing) {
  Feeds({0x10000}, 0x20000);
  EXPECT_EQ(list_.Fill(&d(), 0x30000, 0, kFeedListKind, 0, nullptr), -1);
  EXPECT_EQ(list_.GetCurSel(), -1);
  Feeds({}, 0x10000);
  EXPECT_EQ(list_.Fill(&d(), 0x10000, 0x10000, kFeedListKind, 0, nullptr), -1);
  EXPECT_EQ(list_.GetCount(), 0);
}

TEST_F(DeviceComboTest, BeltsFromNoneToBeltNumAndAReportedZeroIsMarked) {
  d().BeltNum = 3;
  d().DefConfig = 0x10000;
  // The belt entries run from "0" to BeltNum, each holding its count as its value. A configured -1
  // matches none of them, and DefConfig 0x10000 is not a belt count, so nothing is selected. The
  // reported 0 marks entry "0", whose data is then the bit alone.
  EXPECT_EQ(list_.Fill(&d(), -1, 0, kBeltListKind, 0, nullptr), -1);
  EXPECT_EQ(Items(), (std::vector<Item>{{u"0", kReportedEntryBit}, {u"1", 1}, {u"2", 2}, {u"3", 3}}));
  EXPECT_EQ(list_.Fill(&d(), 2, 3, kBeltListKind, 0, nullptr), 2);
  std::uint32_t value = 0;
  ASSERT_TRUE(list_.SelectedValue(&value));
  EXPECT_EQ(value, 2u);
  list_.SetCurSel(3);
  // SelectedValue strips the mark. Entry 3 holds 3 | kReportedEntryBit, since 3 was reported in
  // the second Fill, yet it yields 3.
  ASSERT_TRUE(list_.SelectedValue(&value));
  EXPECT_EQ(value, 3u) << "without the mark";
}

// Keeps the recorded drawing calls of one operation, in the order they were recorded, so the texts
// and the blits can be counted separately.
std::vector<DrawCall> CallsNamed(const char* operation) {
  std::vector<DrawCall> calls;
  for (const DrawCall& call : winplat::ui::drawn_calls()) {
    if (call.operation == operation) calls.push_back(call);
  }
  return calls;
}

// The text after the marker's room, in the colours of the item's state; the reported entry's marker drawn by
// three blits between the edge and the text.
TEST_F(DeviceComboTest, DrawsTextAndTheReportedEntrysMarker) {
  Feeds({0x10000, 0x20001}, 0x10000);
  // The reversed list puts the reported 0x20001 at index 0, so item 0 carries the mark and item 1
  // does not.
  list_.Fill(&d(), 0x10000, 0x20001, kFeedListKind, 0, nullptr);
  constexpr RECT kItem{0, 20, 200, 40};
  struct Case {
    int item;
    UINT state;
    int textColour;
    bool marker;
  };
  // Each case is: item index, owner-draw state, the system colour index expected for the text, and
  // whether the marker is drawn. The marker follows the item's data, not its state.
  const Case cases[] = {
      {0, 0, COLOR_WINDOWTEXT, true},
      {0, ODS_SELECTED, COLOR_HIGHLIGHTTEXT, true},
      {1, ODS_DISABLED, COLOR_GRAYTEXT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " state " << c.state);
    RecordingDC dc(list_.GetSafeHwnd());
    // Clearing after the DC is made leaves only the calls DrawItem makes.
    winplat::ui::clear_drawn_calls();
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = 3345;
    draw.itemID = static_cast<UINT>(c.item);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = c.state;
    draw.hwndItem = list_.GetSafeHwnd();
    draw.hDC = dc.handle();
    draw.rcItem = kItem;
    // The item data comes from the list itself, so DrawItem sees the mark bit exactly as Fill
    // stored it.
    draw.itemData = list_.GetItemData(c.item);
    list_.DrawItem(&draw);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc.handle(), &metrics));
    // The kit's dialog base units are 6 x 13 pixels.
    const int room = metrics.tmHeight + 2 * (6 / 4);
    const std::vector<DrawCall> texts = CallsNamed("ExtTextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(utf8(texts[0].text), c.item == 0 ? "2 roll(s) - 1 tray(s)" : "1 roll(s)");
    EXPECT_EQ(texts[0].rect.left, room + 2);
    // The text is centred vertically in the item: (20 + 40 - tmHeight) / 2, which is 22 for
    // tmHeight 16.
    EXPECT_EQ(texts[0].rect.top, (kItem.top + kItem.bottom - metrics.tmHeight) / 2);
    EXPECT_EQ(texts[0].color, static_cast<COLORREF>(GetSysColor(c.textColour)));
    const std::vector<DrawCall> blits = CallsNamed("BitBlt");
    if (!c.marker) {
      EXPECT_TRUE(blits.empty());
      continue;
    }
    ASSERT_EQ(blits.size(), 3u);
    // The marker is a 14 x 10 image, blitted XOR, AND, XOR, each time onto the same rectangle. It
    // is centred in the room at left (room - 14) / 2 + 2 and top (20 + 40 - 10) / 2 = 25.
    const DWORD rops[] = {SRCINVERT, SRCAND, SRCINVERT};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(blits[i].rop, rops[i]);
      EXPECT_EQ(blits[i].rect.left, (room - 14) / 2 + 2);
      EXPECT_EQ(blits[i].rect.top, (kItem.top + kItem.bottom - 10) / 2);
      EXPECT_EQ(blits[i].rect.right - blits[i].rect.left, 14);
      EXPECT_EQ(blits[i].rect.bottom - blits[i].rect.top, 10);
    }
  }
}

// Item 5 is beyond the single entry, so even with the mark bit in itemData, DrawItem draws neither
// text nor marker.
TEST_F(DeviceComboTest, AnItemThatDoesNotExistDrawsNothing) {
  Feeds({0x10000}, 0x10000);
  list_.Fill(&d(), 0x10000, 0, kFeedListKind, 0, nullptr);
  RecordingDC dc(list_.GetSafeHwnd());
  winplat::ui::clear_drawn_calls();
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_COMBOBOX;
  draw.itemID = 5;
  draw.hDC = dc.handle();
  draw.rcItem = RECT{0, 0, 100, 20};
  draw.itemData = kReportedEntryBit;
  list_.DrawItem(&draw);
  EXPECT_TRUE(winplat::ui::drawn_calls().empty());
}

}  // namespace
