// The user library's painting calls and CDC over memory contexts and windows' contexts.

#include <vector>

#include "base/process.h"
#include "ui/afxwin.h"
#include "ui/tests/ui_test_support.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A CDC on a memory context with a 24-bit top-down DIB section of `width` x `height`, all black.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width) {
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
    bitmap_.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0));
    dc.CreateCompatibleDC(nullptr);
    previous_ = dc.SelectObject(&bitmap_);
  }
  ~Canvas() { dc.SelectObject(previous_); }
  COLORREF at(int x, int y) const {
    const BYTE* p = bits_ + y * ((width_ * 3 + 3) / 4 * 4) + x * 3;
    return RGB(p[2], p[1], p[0]);
  }
  CDC dc;

 private:
  int width_;
  CBitmap bitmap_;
  BYTE* bits_ = nullptr;
  CBitmap* previous_ = nullptr;
};

using PaintCallsTest = UiTest;

TEST_F(PaintCallsTest, FillRectPaintsWithABrushOrASystemColour) {
  Canvas canvas(3, 1);
  CBrush red(kRed);
  canvas.dc.FillRect(CRect(1, 0, 3, 1), &red);
  EXPECT_EQ(canvas.at(0, 0), kBlack);
  EXPECT_EQ(canvas.at(1, 0), kRed);
  EXPECT_EQ(canvas.at(2, 0), kRed);
  const RECT first{0, 0, 1, 1};
  EXPECT_TRUE(FillRect(canvas.dc.m_hDC, &first, reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1))));
  EXPECT_EQ(canvas.at(0, 0), GetSysColor(COLOR_WINDOW));
}

TEST_F(PaintCallsTest, CdcFillsAndFramesWithSolidColours) {
  Canvas canvas(3, 3);
  canvas.dc.FillSolidRect(0, 0, 3, 3, kWhite);
  canvas.dc.Draw3dRect(CRect(0, 0, 3, 3), kRed, kBlue);
  const COLORREF expected[3][3] = {{kRed, kRed, kBlue}, {kRed, kWhite, kBlue}, {kBlue, kBlue, kBlue}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.at(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(PaintCallsTest, AFocusRectangleIsADottedInversionThatASecondCallTakesAway) {
  Canvas canvas(4, 4);
  const CRect frame(0, 0, 4, 4);
  canvas.dc.DrawFocusRect(frame);
  EXPECT_EQ(canvas.at(0, 0), kWhite);
  EXPECT_EQ(canvas.at(1, 0), kBlack);
  EXPECT_EQ(canvas.at(2, 0), kWhite);
  EXPECT_EQ(canvas.at(1, 1), kBlack) << "inside stays";
  canvas.dc.DrawFocusRect(frame);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.at(x, y), kBlack) << x << "," << y;
}

TEST_F(PaintCallsTest, AWindowsContextLogsTheUserLibrarysCalls) {
  winplat::ui::RecordingDC window(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7070)));
  CBrush blue(kBlue);
  const RECT rect{1, 2, 3, 4};
  HICON icon = LoadIconW(nullptr, IDI_WARNING);
  FillRect(window.handle(), &rect, blue);
  DrawFocusRect(window.handle(), &rect);
  DrawIcon(window.handle(), 5, 6, icon);
  const auto calls = winplat::ui::drawn_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].operation, "FillRect");
  EXPECT_EQ(calls[0].color, kBlue);
  EXPECT_EQ(calls[0].object, blue.m_hObject);
  EXPECT_EQ(calls[1].operation, "DrawFocusRect");
  EXPECT_EQ(calls[1].rect.right, 3);
  EXPECT_EQ(calls[2].operation, "DrawIcon");
  EXPECT_EQ(calls[2].rect.left, 5);
  EXPECT_EQ(calls[2].rect.bottom, 38);
  EXPECT_EQ(calls[2].object, icon);
}

TEST_F(PaintCallsTest, AnIconClearsWhatItsMaskCoversAndLeavesTheRest) {
  // 32 x 32, 24 bits: the left half red and opaque, the right half black and transparent.
  constexpr int kSide = 32;
  auto icon = std::make_shared<winplat::IconObject>();
  winplat::IconImage image{kSide, kSide, 0, 1, 24, {}};
  const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), kSide, 2 * kSide, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const auto* header_bytes = reinterpret_cast<const BYTE*>(&header);
  image.data.assign(header_bytes, header_bytes + sizeof header);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) image.data.insert(image.data.end(), {0, 0, static_cast<BYTE>(x < kSide / 2 ? 255 : 0)});
  for (int y = 0; y < kSide; ++y) image.data.insert(image.data.end(), {0x00, 0x00, 0xFF, 0xFF});
  icon->images.push_back(image);
  HICON handle = static_cast<HICON>(winplat::insert_gdi_object(icon));
  Canvas canvas(kSide, kSide);
  canvas.dc.FillSolidRect(0, 0, kSide, kSide, kBlue);
  EXPECT_TRUE(canvas.dc.DrawIcon(0, 0, handle));
  for (int x : {0, 15, 16, 31}) EXPECT_EQ(canvas.at(x, 7), x < 16 ? kRed : kBlue) << x;
  DestroyIcon(handle);
}

TEST_F(PaintCallsTest, SystemColoursAndTheCountOfGdiObjects) {
  struct Case {
    int index;
    COLORREF color;
  };
  for (const Case& c : {Case{COLOR_WINDOW, kWhite}, Case{COLOR_WINDOWTEXT, kBlack}, Case{COLOR_BTNFACE, RGB(240, 240, 240)},
                        Case{COLOR_HIGHLIGHT, RGB(0, 120, 215)}, Case{-1, 0}, Case{COLOR_MENUBAR + 1, 0}})
    EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  {
    CPen pen(PS_SOLID, 1, kRed);
    CPalette palette;
    palette.CreateHalftonePalette(nullptr);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before + 2);
  }
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before) << "the objects delete theirs";
}

}  // namespace
