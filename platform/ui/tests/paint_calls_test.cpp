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
  // The negative height makes the DIB top-down, so row 0 of bits_ is the top of the image. The
  // destructor selects previous_ back before bitmap_, a later member than dc, is destroyed.
  Canvas(int width, int height) : width_(width) {
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
    bitmap_.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0));
    dc.CreateCompatibleDC(nullptr);
    previous_ = dc.SelectObject(&bitmap_);
  }
  ~Canvas() { dc.SelectObject(previous_); }
  COLORREF at(int x, int y) const {
    // Rows are padded to 4 bytes: a width of 3 uses 9 bytes and rounds up to 12. Pixels are stored
    // blue, green, red, hence the reversed RGB.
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
  // Right and bottom are exclusive, so CRect(1, 0, 3, 1) paints x 1 and 2 and leaves x 0 black.
  canvas.dc.FillRect(CRect(1, 0, 3, 1), &red);
  EXPECT_EQ(canvas.at(0, 0), kBlack);
  EXPECT_EQ(canvas.at(1, 0), kRed);
  EXPECT_EQ(canvas.at(2, 0), kRed);
  const RECT first{0, 0, 1, 1};
  // A brush handle equal to a system colour index plus one paints with that system colour.
  EXPECT_TRUE(FillRect(canvas.dc.m_hDC, &first, reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1))));
  EXPECT_EQ(canvas.at(0, 0), GetSysColor(COLOR_WINDOW));
}

TEST_F(PaintCallsTest, CdcFillsAndFramesWithSolidColours) {
  Canvas canvas(3, 3);
  canvas.dc.FillSolidRect(0, 0, 3, 3, kWhite);
  // The first colour takes the top and left edges and the second takes the bottom and right. So
  // the corners (2,0) and (0,2) come out blue, as in expected.
  canvas.dc.Draw3dRect(CRect(0, 0, 3, 3), kRed, kBlue);
  const COLORREF expected[3][3] = {{kRed, kRed, kBlue}, {kRed, kWhite, kBlue}, {kBlue, kBlue, kBlue}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.at(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(PaintCallsTest, AFocusRectangleIsADottedInversionThatASecondCallTakesAway) {
  Canvas canvas(4, 4);
  const CRect frame(0, 0, 4, 4);
  // The border is inverted on every other pixel. On black, (0,0) turns white and (1,0) stays
  // black, and the second call inverts the same pixels back.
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
  // Drawing on a RecordingDC's handle is logged in drawn_calls rather than painted. DrawIcon's
  // bottom of 38 is y 6 plus 32, the loaded icon's height.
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

// An icon of one image, side x side at 24 bits: the left half red and opaque, the right half black and
// transparent.
HICON half_red_icon(int side) {
  // The image holds a header, colour rows, then the AND mask rows. That is why the header height
  // is 2 * side.
  auto icon = std::make_shared<winplat::IconObject>();
  winplat::IconImage image{side, side, 0, 1, 24, {}};
  const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), side, 2 * side, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const auto* header_bytes = reinterpret_cast<const BYTE*>(&header);
  image.data.assign(header_bytes, header_bytes + sizeof header);
  // Colour rows use 3 bytes a pixel padded to 4. Mask rows use 1 bit a pixel padded to 32 bits, so
  // sides of 16 and 32 both give 4-byte mask rows.
  const std::size_t color_stride = (static_cast<std::size_t>(side) * 3 + 3) / 4 * 4;
  const std::size_t mask_stride = (static_cast<std::size_t>(side) + 31) / 32 * 4;
  for (int y = 0; y < side; ++y) {
    std::vector<BYTE> row(color_stride, 0);
    // Byte x*3+2 is red, because pixels are stored blue, green, red.
    for (int x = 0; x < side / 2; ++x) row[x * 3 + 2] = 255;
    image.data.insert(image.data.end(), row.begin(), row.end());
  }
  for (int y = 0; y < side; ++y) {
    std::vector<BYTE> row(mask_stride, 0);
    // A set mask bit marks a transparent pixel, most significant bit first. For x 16 that is bit
    // 0x80 of byte 2.
    for (int x = side / 2; x < side; ++x) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    image.data.insert(image.data.end(), row.begin(), row.end());
  }
  icon->images.push_back(image);
  return static_cast<HICON>(winplat::insert_gdi_object(icon));
}

TEST_F(PaintCallsTest, AnIconClearsWhatItsMaskCoversAndLeavesTheRest) {
  constexpr int kSide = 32;
  HICON handle = half_red_icon(kSide);
  Canvas canvas(kSide, kSide);
  canvas.dc.FillSolidRect(0, 0, kSide, kSide, kBlue);
  EXPECT_TRUE(canvas.dc.DrawIcon(0, 0, handle));
  // Columns 0 to 15 are opaque red, and 16 to 31 are masked, so the blue underneath shows.
  for (int x : {0, 15, 16, 31}) EXPECT_EQ(canvas.at(x, 7), x < 16 ? kRed : kBlue) << x;
  DestroyIcon(handle);
}

TEST_F(PaintCallsTest, DrawIconExStretchesAndDrawsTheMaskTheImageOrBoth) {
  HICON icon = half_red_icon(16);
  struct Case {
    const char* what;
    int cx, cy;
    UINT flags;
    int side;           // of the square drawn
    COLORREF left, right;  // at the middle row's first and last pixel drawn
  };
  // With cx and cy of 0, the icon is drawn at its own 16. DI_DEFAULTSIZE gives 32, and 24
  // stretches it.
  for (const Case& c : {Case{"own size", 0, 0, DI_NORMAL, 16, kRed, kBlue},
                        Case{"default size", 0, 0, DI_NORMAL | DI_DEFAULTSIZE, 32, kRed, kBlue},
                        Case{"stretched", 24, 24, DI_NORMAL, 24, kRed, kBlue},
                        // The mask alone clears the opaque half; the image alone is copied, black and all.
                        Case{"mask", 16, 16, DI_MASK, 16, kBlack, kBlue},
                        Case{"image", 16, 16, DI_IMAGE, 16, kRed, kBlack}}) {
    SCOPED_TRACE(c.what);
    Canvas canvas(40, 40);
    canvas.dc.FillSolidRect(0, 0, 40, 40, kBlue);
    EXPECT_TRUE(DrawIconEx(canvas.dc.m_hDC, 2, 3, icon, c.cx, c.cy, 0, nullptr, c.flags));
    // middle is a row inside the drawn square. The checks take its first pixel, its last pixel,
    // and the pixel just past each edge.
    const int middle = 3 + c.side / 2;
    EXPECT_EQ(canvas.at(2, middle), c.left);
    EXPECT_EQ(canvas.at(2 + c.side - 1, middle), c.right);
    EXPECT_EQ(canvas.at(2 + c.side, middle), kBlue) << "nothing right of the icon";
    EXPECT_EQ(canvas.at(2, 3 + c.side), kBlue) << "nothing below the icon";
  }
  // A flicker-free brush fills the icon's square first, so the transparent half shows it.
  Canvas canvas(20, 20);
  CBrush white(kWhite);
  // The 16 x 16 square is filled white before the icon is drawn, so the transparent pixel (15,8)
  // is white. Pixel (16,8) lies outside the square and keeps the canvas's black.
  EXPECT_TRUE(DrawIconEx(canvas.dc.m_hDC, 0, 0, icon, 16, 16, 0, static_cast<HBRUSH>(white.m_hObject), DI_NORMAL));
  EXPECT_EQ(canvas.at(15, 8), kWhite);
  EXPECT_EQ(canvas.at(0, 8), kRed);
  EXPECT_EQ(canvas.at(16, 8), kBlack);

  winplat::ui::RecordingDC window(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7070)));
  // Only this call is logged: no DI_ flags or a null icon answers FALSE. The logged rectangle is
  // 4..36 by 5..37, that is 32 pixels from the given corner.
  EXPECT_TRUE(DrawIconEx(window.handle(), 4, 5, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE));
  EXPECT_FALSE(DrawIconEx(window.handle(), 4, 5, icon, 16, 16, 0, nullptr, 0));
  EXPECT_FALSE(DrawIconEx(window.handle(), 4, 5, nullptr, 16, 16, 0, nullptr, DI_NORMAL));
  const auto calls = winplat::ui::drawn_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "DrawIconEx");
  EXPECT_EQ(calls[0].rect.left, 4);
  EXPECT_EQ(calls[0].rect.right, 36);
  EXPECT_EQ(calls[0].rect.bottom, 37);
  EXPECT_EQ(calls[0].object, icon);
  EXPECT_EQ(calls[0].format, DI_NORMAL | DI_DEFAULTSIZE);
  DestroyIcon(icon);
}

TEST_F(PaintCallsTest, FrameRectPaintsAOnePixelBorderInside) {
  struct Case {
    const char* what;
    RECT rect;
    std::vector<POINT> framed;  // the pixels painted, all others stay black
  };
  // The inverted and empty rectangles paint nothing, yet FrameRect still answers TRUE for them. A
  // one-pixel column or row frames just that line.
  const std::vector<Case> cases = {
      {"three by three", {0, 0, 3, 3}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {"a column", {1, 0, 2, 3}, {{1, 0}, {1, 1}, {1, 2}}},
      {"a row", {0, 1, 3, 2}, {{0, 1}, {1, 1}, {2, 1}}},
      {"inverted", {3, 3, 0, 0}, {}},
      {"empty", {1, 1, 1, 1}, {}},
  };
  CBrush red(kRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas(3, 3);
    EXPECT_TRUE(FrameRect(canvas.dc.m_hDC, &c.rect, red));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        bool framed = false;
        for (const POINT& p : c.framed) framed = framed || (p.x == x && p.y == y);
        EXPECT_EQ(canvas.at(x, y), framed ? kRed : kBlack) << x << "," << y;
      }
    }
  }
  // A system colour serves as the brush too.
  Canvas canvas(3, 3);
  const RECT all{0, 0, 3, 3};
  // A system-colour brush frames the border pixel (2,1) and leaves the inner (1,1) black. A null
  // rectangle is refused with FALSE.
  EXPECT_TRUE(FrameRect(canvas.dc.m_hDC, &all, reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1))));
  EXPECT_EQ(canvas.at(2, 1), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(canvas.at(1, 1), kBlack);
  EXPECT_FALSE(FrameRect(canvas.dc.m_hDC, nullptr, red));
}

TEST_F(PaintCallsTest, AFocusRectangleOnePixelHighOrWideInvertsEachDotOnce) {
  // In a one-pixel-high or one-pixel-wide rectangle the opposite edges coincide. Each dot is
  // inverted once rather than twice, so the (x+y) even dots end white.
  for (const RECT& rect : {RECT{0, 1, 3, 2}, RECT{1, 0, 2, 3}}) {
    Canvas canvas(3, 3);
    EXPECT_TRUE(DrawFocusRect(canvas.dc.m_hDC, &rect));
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        EXPECT_EQ(canvas.at(x, y), (x + y) % 2 == 0 ? kWhite : kBlack) << x << "," << y;
  }
}

TEST_F(PaintCallsTest, AHollowBrushPaintsNothingAndLogsNothing) {
  // HOLLOW_BRUSH and NULL_BRUSH are the same stock object. Fill, frame and PATCOPY with it report
  // success but leave every pixel black.
  const auto hollow = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  EXPECT_EQ(hollow, GetStockObject(NULL_BRUSH));
  Canvas canvas(3, 3);
  const RECT all{0, 0, 3, 3};
  EXPECT_TRUE(FillRect(canvas.dc.m_hDC, &all, hollow));
  EXPECT_TRUE(FrameRect(canvas.dc.m_hDC, &all, hollow));
  SelectObject(canvas.dc.m_hDC, hollow);
  EXPECT_TRUE(PatBlt(canvas.dc.m_hDC, 0, 0, 3, 3, PATCOPY));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.at(x, y), kBlack) << x << "," << y;

  winplat::ui::RecordingDC window(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7070)));
  CBrush blue(kBlue);
  // On the recording context the hollow calls log nothing, so only the blue FrameRect appears.
  EXPECT_TRUE(FillRect(window.handle(), &all, hollow));
  EXPECT_TRUE(FrameRect(window.handle(), &all, hollow));
  EXPECT_TRUE(FrameRect(window.handle(), &all, blue));
  const auto calls = winplat::ui::drawn_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "FrameRect");
  EXPECT_EQ(calls[0].color, kBlue);
  EXPECT_EQ(calls[0].rect.right, 3);
}

TEST_F(PaintCallsTest, SystemColoursAndTheCountOfGdiObjects) {
  struct Case {
    int index;
    COLORREF color;
  };
  // Indices outside the table, -1 and one past COLOR_MENUBAR, answer 0.
  for (const Case& c : {Case{COLOR_WINDOW, kWhite}, Case{COLOR_WINDOWTEXT, kBlack}, Case{COLOR_BTNFACE, RGB(240, 240, 240)},
                        Case{COLOR_HIGHLIGHT, RGB(0, 120, 215)}, Case{-1, 0}, Case{COLOR_MENUBAR + 1, 0}})
    EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
  // The pen and the palette each add one GDI object while alive. Leaving the block destroys their
  // wrappers and brings the count back to before.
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
