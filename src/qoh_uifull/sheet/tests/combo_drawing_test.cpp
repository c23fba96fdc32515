// Owner drawing of the option combos: on a window's recording DC, where the text and the pictures go and in
// which colour; on a memory DC, the pixels: the background by state and the pictures through their masks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/combo_bitmaps_ids.h"
#include "sheet/media_combo.h"
#include "sheet/media_type_combo.h"
#include "sheet/tests/option_combo_test_support.h"

namespace {

using combo_test::kFlag;
using winplat::ui::DrawCall;
using winplat::ui::RecordingDC;

// The item rectangle is 20 pixels high, from y 20 to 40, so a thing of height h is centred at (20
// + 40 - h) / 2.
constexpr RECT kItem{0, 20, 200, 40};

COLORREF Sys(int index) { return static_cast<COLORREF>(GetSysColor(index)); }

// Keeps the recorded draw calls of one operation, in the order they were drawn.
std::vector<DrawCall> CallsNamed(const char* operation) {
  std::vector<DrawCall> calls;
  for (const DrawCall& call : winplat::ui::drawn_calls()) {
    if (call.operation == operation) calls.push_back(call);
  }
  return calls;
}

// The quality list has two values, 0 and 1, with 1 as the default. So item 1 is the default item,
// and the marker tests rely on that. The combo is placed with id 1024 and initialised with setting
// 0.
class ComboDrawingTest : public combo_test::OptionComboTest {
 protected:
  void SetUp() override {
    OptionComboTest::SetUp();
    d().QueueDef = 3004;
    d().QualListSize = 2;
    d().QualVal[0] = 0;
    d().QualVal[1] = 1;
    d().DefQual = 1;
    Place(own_, 1024);
    std::int32_t setting = 0;
    own_.InitializeWithId(&context_, &setting, 0, 0);
  }

  // Builds the structure an owner-drawn combo receives. Item data is read only for an index the
  // combo holds and is 0 otherwise, so -1 and 7 never reach GetItemData.
  DRAWITEMSTRUCT Draw(CComboBox& combo, HDC dc, int item, UINT state, RECT rect = kItem) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = static_cast<UINT>(combo.GetDlgCtrlID());
    draw.itemID = static_cast<UINT>(item);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = combo.GetSafeHwnd();
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = item >= 0 && item < combo.GetCount() ? combo.GetItemData(item) : 0;
    return draw;
  }

  static int TextHeight(HDC dc) {
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
    return metrics.tmHeight;
  }
  // Text starts after a square picture column as wide as the text height, plus two quarters of the
  // dialog base width. For example, height 16 and base width 8 give 16 + 2 * 2 = 20.
  static int TextLeft(HDC dc) { return TextHeight(dc) + 2 * (LOWORD(GetDialogBaseUnits()) / 4); }

  // The three blits of a masked picture at (x, y): image inverted in, mask anded, image inverted out.
  static void ExpectMaskedPicture(int x, int y, int width, int height) {
    const std::vector<DrawCall> blits = CallsNamed("BitBlt");
    ASSERT_EQ(blits.size(), 3u);
    const DWORD rops[] = {SRCINVERT, SRCAND, SRCINVERT};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(blits[i].rop, rops[i]) << i;
      EXPECT_EQ(blits[i].rect.left, x) << i;
      EXPECT_EQ(blits[i].rect.top, y) << i;
      EXPECT_EQ(blits[i].rect.right - blits[i].rect.left, width) << i;
      EXPECT_EQ(blits[i].rect.bottom - blits[i].rect.top, height) << i;
    }
    // The first and third blits use the same image, and the second uses a different one, the mask.
    EXPECT_EQ(blits[0].object, blits[2].object);
    EXPECT_NE(blits[0].object, blits[1].object);
  }

  COwnCombo own_;
};

TEST_F(ComboDrawingTest, OwnComboTextOriginAndColourByState) {
  const struct {
    UINT state;
    std::int32_t ticketDependent;
    int text;
  } cases[] = {
      {0, 0, COLOR_WINDOWTEXT},           {ODS_SELECTED, 0, COLOR_HIGHLIGHTTEXT},
      {ODS_DISABLED, 0, COLOR_GRAYTEXT},  {ODS_DISABLED, 1, COLOR_GRAYTEXT},
      {ODS_SELECTED | ODS_DISABLED, 1, COLOR_HIGHLIGHTTEXT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " TicDis " << c.ticketDependent);
    d().TicDis = c.ticketDependent;
    RecordingDC dc(own_.GetSafeHwnd());
    // A distinct starting colour, so the test can check that DrawItem puts it back.
    SetTextColor(dc.handle(), RGB(1, 2, 3));
    winplat::ui::clear_drawn_calls();
    DRAWITEMSTRUCT draw = Draw(own_, dc.handle(), 1, c.state);
    own_.DrawItem(&draw);
    const std::vector<DrawCall> texts = CallsNamed("ExtTextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Release");
    EXPECT_EQ(texts[0].rect.left, TextLeft(dc.handle()));
    // The text is centred vertically in kItem.
    EXPECT_EQ(texts[0].rect.top, (kItem.top + kItem.bottom - TextHeight(dc.handle())) / 2);
    EXPECT_EQ(texts[0].color, Sys(c.text));
    // The previous text colour is back for whoever draws next.
    TextOutW(dc.handle(), 0, 0, u"x", 1);
    EXPECT_EQ(winplat::ui::drawn_calls().back().color, RGB(1, 2, 3));
  }
}

// The marker needs both SDefIcon and the default item 1. It is a 14 by 10 picture centred in the
// picture column, one pixel to the right, and centred vertically.
TEST_F(ComboDrawingTest, DefaultMarkerOnlyWithSDefIconOnTheDefaultItem) {
  const struct {
    std::int32_t sDefIcon;
    int item;
    bool marker;
  } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SDefIcon " << c.sDefIcon << " item " << c.item);
    d().SDefIcon = c.sDefIcon;
    RecordingDC dc(own_.GetSafeHwnd());
    winplat::ui::clear_drawn_calls();
    DRAWITEMSTRUCT draw = Draw(own_, dc.handle(), c.item, 0);
    own_.DrawItem(&draw);
    if (c.marker) {
      ExpectMaskedPicture((TextLeft(dc.handle()) - 14) / 2 + 1, (kItem.top + kItem.bottom - 10) / 2, 14, 10);
    } else {
      EXPECT_TRUE(CallsNamed("BitBlt").empty());
    }
  }
}

TEST_F(ComboDrawingTest, AnItemWhoseTextCannotBeReadDrawsNothing) {
  RecordingDC dc(own_.GetSafeHwnd());
  winplat::ui::clear_drawn_calls();
  // An index of -1 and an index past the two items, both with kFlag data, must not produce a
  // single draw call, not even the background.
  for (int item : {-1, 7}) {
    DRAWITEMSTRUCT draw = Draw(own_, dc.handle(), item, 0);
    draw.itemData = kFlag;
    own_.DrawItem(&draw);
  }
  EXPECT_TRUE(winplat::ui::drawn_calls().empty());
}

TEST_F(ComboDrawingTest, MediaCombosGreyTheirTextWhileTheTicketIsMissing) {
  std::vector<MediaDefinition> sources(1);
  sources[0].Name[0] = u'1';
  sources[0].MSrcType = 1;
  d().MediaList = sources.data();
  d().MSrcNum = 1;
  d().MSrcDef = 5;
  CMediaCombo media;
  Place(media, 1004);
  std::int32_t selected = 1;
  media.Fill(&context_, &selected, 1);
  const struct {
    std::int32_t ticketDependent;
    std::int32_t ticketAvailable;
    UINT state;
    int text;
  } cases[] = {
      {0, 0, 0, COLOR_WINDOWTEXT},           {0, 0, ODS_SELECTED, COLOR_HIGHLIGHTTEXT},
      {0, 0, ODS_DISABLED, COLOR_WINDOWTEXT}, {1, 0, ODS_SELECTED, COLOR_GRAYTEXT},
      {1, 0, 0, COLOR_GRAYTEXT},             {1, 1, ODS_SELECTED, COLOR_HIGHLIGHTTEXT},
      {1, 1, ODS_DISABLED, COLOR_GRAYTEXT},  {1, 1, 0, COLOR_WINDOWTEXT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "TicDis " << c.ticketDependent << " TicketAv " << c.ticketAvailable
                                    << " state " << c.state);
    d().TicDis = c.ticketDependent;
    devMode_->TicketAv = c.ticketAvailable;
    RecordingDC dc(media.GetSafeHwnd());
    winplat::ui::clear_drawn_calls();
    DRAWITEMSTRUCT draw = Draw(media, dc.handle(), 1, c.state);
    media.DrawItem(&draw);
    const std::vector<DrawCall> texts = CallsNamed("ExtTextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Roll 1");
    // Media text starts two pixels further right than the own combo's text.
    EXPECT_EQ(texts[0].rect.left, TextLeft(dc.handle()) + 2);
    EXPECT_EQ(texts[0].color, Sys(c.text));
  }
}

TEST_F(ComboDrawingTest, MediaPicturesByModelAndItemData) {
  CMediaCombo media;
  Place(media, 1004);
  std::int32_t selected = 0;
  media.Fill(&context_, &selected, 1);  // binds the context; no sources
  const struct {
    std::int32_t model;
    DWORD_PTR data;
    bool picture;
    int offset;
  } cases[] = {
      {0, 0x400000A8, true, 4}, {21, 0x400000A8, true, 2}, {0, 0xC00000A8, true, 4},
      {0, 0x80000000, false, 0}, {0, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " data 0x" << std::hex << c.data);
    d().DrVer = c.model;
    media.ResetContent();
    media.SetItemData(media.AddString(u"Roll 1"), c.data);
    RecordingDC dc(media.GetSafeHwnd());
    winplat::ui::clear_drawn_calls();
    DRAWITEMSTRUCT draw = Draw(media, dc.handle(), 0, 0);
    media.DrawItem(&draw);
    EXPECT_EQ(CallsNamed("ExtTextOut").size(), 1u);
    if (c.picture) {
      // The picture is 16 by 16, centred in a column as wide as the text height, then shifted by
      // the case's offset.
      ExpectMaskedPicture((TextHeight(dc.handle()) - 16) / 2 + c.offset, (kItem.top + kItem.bottom - 16) / 2, 16, 16);
    } else {
      EXPECT_TRUE(CallsNamed("BitBlt").empty());
    }
  }
}

TEST_F(ComboDrawingTest, LoadedMarkerOnMarkedMediaTypesOnly) {
  CMediaTypeCombo types;
  Place(types, 1040);
  O_CFeedConfig feeds{};
  types.Initialize(&context_, 0, &feeds);
  // Only an item whose data is kLoadedMediaFlag gets the 14 by 10 marker, two pixels into its
  // column.
  for (DWORD_PTR data : {kLoadedMediaFlag, DWORD_PTR{0}}) {
    SCOPED_TRACE(data);
    types.ResetContent();
    types.SetItemData(types.AddString(u"Red Label 75"), data);
    RecordingDC dc(types.GetSafeHwnd());
    winplat::ui::clear_drawn_calls();
    DRAWITEMSTRUCT draw = Draw(types, dc.handle(), 0, 0);
    types.DrawItem(&draw);
    EXPECT_EQ(CallsNamed("ExtTextOut").size(), 1u);
    if (data) {
      ExpectMaskedPicture((TextHeight(dc.handle()) - 14) / 2 + 2, (kItem.top + kItem.bottom - 10) / 2, 14, 10);
    } else {
      EXPECT_TRUE(CallsNamed("BitBlt").empty());
    }
  }
}

// A 32-bit DIB section in a memory DC made from the combo's window DC; its pixels are read back.
class PixelCanvas {
 public:
  // The negative height makes the DIB top-down, so row y starts at bits_[y * width]. The memory DC
  // is created from the combo's own window DC.
  PixelCanvas(HWND window, int width, int height) : windowDc_(window), width_(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(windowDc_.handle());
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
  }
  // The previous object is selected back before the bitmap is deleted, because GDI does not delete
  // a bitmap that is still selected into a DC.
  ~PixelCanvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  HDC dc() const { return dc_; }
  bool valid() const { return dc_ && bitmap_ && bits_; }
  // The pixel as a COLORREF.
  COLORREF At(int x, int y) const {
    // A 32-bit BI_RGB pixel keeps blue in the low byte and red in bits 16 to 23, so the channels
    // are swapped back into COLORREF order.
    const std::uint32_t pixel = bits_[y * width_ + x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }

 private:
  // Declared before the handles, so the window DC exists before the memory DC is made from it, and
  // it is released only after the destructor has freed the DC.
  RecordingDC windowDc_;
  int width_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

TEST_F(ComboDrawingTest, PixelsOfTheBackgroundAndTheDefaultMarker) {
  d().SDefIcon = 1;
  const struct {
    UINT state;
    std::int32_t ticketDependent;
    int background;
    COLORREF tick;
  } cases[] = {
      {0, 0, COLOR_WINDOW, RGB(0x1B, 0x5E, 0x20)},
      {ODS_SELECTED, 1, COLOR_HIGHLIGHT, RGB(0x1B, 0x5E, 0x20)},
      {ODS_DISABLED, 0, COLOR_WINDOW, RGB(0x8C, 0x8C, 0x8C)},
      {ODS_DISABLED, 1, COLOR_3DLIGHT, RGB(0x8C, 0x8C, 0x8C)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " TicDis " << c.ticketDependent);
    d().TicDis = c.ticketDependent;
    PixelCanvas canvas(own_.GetSafeHwnd(), 200, 20);
    ASSERT_TRUE(canvas.valid());
    DRAWITEMSTRUCT draw = Draw(own_, canvas.dc(), 1, c.state, RECT{0, 0, 200, 20});
    own_.DrawItem(&draw);
    // The same marker position as on the recording DC, here inside a 20-pixel row that starts at
    // 0.
    const int markerX = (TextLeft(canvas.dc()) - 14) / 2 + 1;
    const int markerY = (20 - 10) / 2;
    EXPECT_EQ(canvas.At(0, 0), Sys(c.background));
    EXPECT_EQ(canvas.At(markerX, markerY), Sys(c.background));  // white in the mask
    EXPECT_EQ(canvas.At(markerX + 10, markerY + 1), c.tick);    // black in the mask
  }
}

TEST_F(ComboDrawingTest, PixelsOfTheDefaultSourceShowItsPicture) {
  CMediaCombo media;
  Place(media, 1004);
  std::int32_t selected = 0;
  media.Fill(&context_, &selected, 1);
  // 0xC00000A8 is one of the item data values that draws a picture.
  media.SetItemData(media.AddString(u"Roll 1"), 0xC00000A8);
  PixelCanvas canvas(media.GetSafeHwnd(), 200, 20);
  ASSERT_TRUE(canvas.valid());
  DRAWITEMSTRUCT draw = Draw(media, canvas.dc(), 0, 0, RECT{0, 0, 200, 20});
  media.DrawItem(&draw);
  // The picture's left edge for DrVer 0 is the centred column position plus 4, and its top is
  // centred in the 20-pixel row.
  const int x = (TextHeight(canvas.dc()) - 16) / 2 + 4;
  const int y = (20 - 16) / 2;
  EXPECT_EQ(canvas.At(x + 4, y + 2), RGB(0x30, 0x30, 0x30));  // the roll's rim
  EXPECT_EQ(canvas.At(x + 7, y + 7), RGB(0x30, 0x30, 0x30));  // its core
  EXPECT_EQ(canvas.At(x, y), Sys(COLOR_WINDOW));                // around it, the background
}

}  // namespace
