/*
 * Tests two helpers from page_helpers. DrawTransparentBitmap copies a bitmap onto a target context
 * and leaves the target's pixels showing wherever the bitmap has the key colour.
 * HideOrEnableControl maps a state number to hidden, enabled or disabled. Picture wraps a DIB
 * section whose pixel memory Set and Get reach directly. This lets the tests paint a 2x2 source,
 * draw it at several offsets onto a 5x4 target, and compare every pixel. The GDI object count and
 * the source's own pixels must come out unchanged. On a window context the draw is recorded and
 * must come down to a single BitBlt.
 */
#include "entry/page_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/process.h"
#include "testing/machine_root_fixture.h"
#include "ui/recording_dc.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A top-down DIB section of 24 or 8 bits (the 8-bit one with a table of the colours it is given), selected
// into a memory context of its own.
class Picture {
 public:
  // The info struct has room for a full 256-entry colour table after the header. The negative
  // height makes the DIB top-down, so row 0 comes first in memory, and biClrUsed is the table's
  // length.
  Picture(int width, int height, WORD bits, const std::vector<COLORREF>& table = {})
      : width_(width), height_(height), bits_per_pixel_(bits), table_(table) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info{};
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, bits, BI_RGB, 0, 0, 0,
                                   static_cast<DWORD>(table.size()), 0};
    for (std::size_t i = 0; i < table.size(); ++i)
      info.colors[i] = RGBQUAD{GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
    // CreateDIBSection hands back the pixel memory through bits_, which Set and Get then write and
    // read without GDI calls.
    bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                               reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    // previous_ keeps the context's original bitmap, so Release can put it back before the context
    // is deleted.
    previous_ = SelectObject(dc_, bitmap_);
  }
  // Release comes first because GDI will not delete a bitmap that is still selected into a
  // context.
  ~Picture() {
    Release();
    DeleteObject(bitmap_);
  }
  // Takes the bitmap out of its context, so that another context may take it.
  void Release() {
    // Clearing dc_ makes Release idempotent, so the destructor can follow an explicit Release.
    if (!dc_) return;
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    dc_ = nullptr;
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // Rows are padded to 4 bytes. At 24 bits, a width of 2 gives (48 + 31) / 32 * 4 = 8 bytes rather
  // than 6, and a width of 5 gives 16 rather than 15.
  std::size_t stride() const { return (static_cast<std::size_t>(width_) * bits_per_pixel_ + 31) / 32 * 4; }
  void Set(int x, int y, COLORREF color) {
    // At 8 bits the pixel gets the index of the last table entry equal to the colour; a colour
    // missing from the table leaves the pixel as it was.
    BYTE* p = bits_ + y * stride() + x * bits_per_pixel_ / 8;
    if (bits_per_pixel_ == 8) {
      for (std::size_t i = 0; i < table_.size(); ++i)
        if (table_[i] == color) *p = static_cast<BYTE>(i);
      return;
    }
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
  }
  COLORREF Get(int x, int y) const {
    const BYTE* p = bits_ + y * stride() + x * bits_per_pixel_ / 8;
    // At 8 bits the stored index is mapped back through the table.
    if (bits_per_pixel_ == 8) return table_[*p];
    return RGB(p[2], p[1], p[0]);
  }
  std::vector<COLORREF> All() const {
    std::vector<COLORREF> all;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) all.push_back(Get(x, y));
    return all;
  }

 private:
  int width_, height_;
  WORD bits_per_pixel_;
  std::vector<COLORREF> table_;
  HBITMAP bitmap_ = nullptr;
  BYTE* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A target of 5 x 4 pixels, each a colour of its own.
COLORREF Background(int x, int y) { return RGB(10 * x, 20 * y, 100); }

// The picture: key, red / green, key.
void Paint(Picture& picture) {
  picture.Set(0, 0, kKey);
  picture.Set(1, 0, kRed);
  picture.Set(0, 1, kGreen);
  picture.Set(1, 1, kKey);
}

// A full table for an 8-bit picture: black first and white last, as the masks' raster operations on its
// indexes need, the picture's colours between.
std::vector<COLORREF> IndexedTable() {
  // Unused entries stay black, so key, red and green each appear once, at indexes 1 to 3, and Set
  // finds exactly one index for each.
  std::vector<COLORREF> table(256, RGB(0, 0, 0));
  table[1] = kKey;
  table[2] = kRed;
  table[3] = kGreen;
  table[255] = RGB(255, 255, 255);
  return table;
}

// Counts this process's GDI handles. The counts before and after a draw show whether every object
// the draw made was deleted.
DWORD GdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

using PageHelpersTest = winplat::testing::MachineRootTest;

TEST_F(PageHelpersTest, TransparentPixelsLeaveTheTargetAndTheOthersAreCopied) {
  struct Case {
    WORD bits;
    short x, y;
  };
  // At (4,3) the 2x2 picture hangs off the target's corner: only its key pixel lands on the
  // target, at (4,3), so every target pixel keeps its background. The 8-bit case at (3,2) puts red
  // at (4,2) and green at (3,3).
  for (const Case& c : {Case{24, 1, 1}, Case{24, 0, 0}, Case{8, 3, 2}, Case{24, 4, 3}}) {
    Picture target(5, 4, 24);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) target.Set(x, y, Background(x, y));
    Picture picture(2, 2, c.bits, c.bits == 8 ? IndexedTable() : std::vector<COLORREF>{});
    Paint(picture);
    const std::vector<COLORREF> before = picture.All();
    // Release must come before the count is taken, because deleting the picture's own context
    // changes the number of GDI objects.
    picture.Release();
    const DWORD objects = GdiObjects();

    DrawTransparentBitmap(target.dc(), picture.bitmap(), c.x, c.y, kKey);

    EXPECT_EQ(GdiObjects(), objects) << "every object made is gone again";
    // The source is compared pixel by pixel with its copy from before the draw, so any masking
    // done in its bits must be undone.
    EXPECT_EQ(picture.All(), before) << "the picture is restored";
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        COLORREF expected = Background(x, y);
        // Key pixels leave the background; red lands one pixel right of the origin and green one
        // pixel below it.
        if (x == c.x + 1 && y == c.y) expected = kRed;
        if (x == c.x && y == c.y + 1) expected = kGreen;
        EXPECT_EQ(target.Get(x, y), expected) << c.bits << " bits at " << c.x << "," << c.y << ": pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(PageHelpersTest, OnAWindowsContextTheResultIsOneCopyOfThePicturesSize) {
  // Only the calls made by this draw should be in the record.
  winplat::ui::clear_drawn_calls();
  Picture picture(2, 2, 24);
  Paint(picture);
  picture.Release();
  // The handle value is arbitrary; RecordingDC records drawing calls in place of painting them.
  winplat::ui::RecordingDC window(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x5150)));
  DrawTransparentBitmap(window.handle(), picture.bitmap(), 7, 9, kKey);
  const auto calls = winplat::ui::drawn_calls();
  // On a window context the draw must be a single SRCCOPY BitBlt. Its rectangle (7,9)–(9,11) is
  // the 2x2 picture placed at the given origin.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "BitBlt");
  EXPECT_EQ(calls[0].rect.left, 7);
  EXPECT_EQ(calls[0].rect.top, 9);
  EXPECT_EQ(calls[0].rect.right, 9);
  EXPECT_EQ(calls[0].rect.bottom, 11);
  EXPECT_EQ(calls[0].rop, static_cast<DWORD>(SRCCOPY));
  // Cleared again so that later tests start with an empty record.
  winplat::ui::clear_drawn_calls();
}

TEST_F(PageHelpersTest, TheStateHidesEnablesOrDisablesTheControl) {
  struct Case {
    int state;
    BOOL enable;
    bool visible;
    bool enabled;
  };
  // State 0 hides the control whatever enable says, and state 1 shows it and applies enable.
  // States 2 and -1 leave it visible and enabled even with FALSE.
  const Case cases[] = {{0, TRUE, false, false}, {0, FALSE, false, false}, {1, TRUE, true, true},
                        {1, FALSE, true, false}, {2, FALSE, true, true},   {-1, FALSE, true, true}};
  for (const Case& c : cases) {
    HWND handle = CreateWindowExW(0, u"BUTTON", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(handle, nullptr);
    // The control starts visible and in the opposite of the state the case wants, where it wants one.
    EnableWindow(handle, !c.enabled);
    HideOrEnableControl(CWnd::FromHandle(handle), c.state, c.enable);
    EXPECT_EQ(IsWindowVisible(handle) != FALSE, c.visible) << c.state << "/" << c.enable;
    // Enabled is checked only when the control is visible, since a hidden case sets no expectation
    // for it.
    if (c.visible) {
      EXPECT_EQ(IsWindowEnabled(handle) != FALSE, c.enabled) << c.state << "/" << c.enable;
    }
    DestroyWindow(handle);
  }
  HideOrEnableControl(nullptr, 0, TRUE);  // nothing to do
}

}  // namespace
