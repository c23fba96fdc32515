// Memory device contexts draw pixels into their bitmaps through the engine; windows' contexts log their
// calls. Tables over bitmaps of a few pixels, read back from the DIB sections' own bits.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/winerror.h"
#include "gdi/dc/window_records.h"
#include "gdi/wingdi.h"
#include "testing/machine_root_fixture.h"

namespace {

// Pure primaries plus white and black, so every expected result below can be worked out by hand
// from the byte operation each test applies.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A 24-bit top-down DIB section of one row, selected into its own memory context.
class Row24 {
 public:
  // Height -1 makes the DIB top-down with one row, so bits_ points at that row and pixel x starts
  // at byte 3x. A window's context can be passed as compatible to make the memory context against
  // it. The new DIB section replaces the context's initial bitmap, which previous_ keeps for the
  // destructor.
  explicit Row24(int width, HDC compatible = nullptr) : width_(width) {
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, -1, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc_ = CreateCompatibleDC(compatible);
    previous_ = SelectObject(dc_, bitmap_);
  }
  // Putting the initial bitmap back first means the DIB section is no longer selected anywhere
  // when it is deleted.
  ~Row24() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // Writes blue, green, red for each pixel, the DIB's byte order, so kRed goes in as bytes 0, 0,
  // 255. colors must hold at least width_ entries.
  void set(const std::vector<COLORREF>& colors) {
    for (int x = 0; x < width_; ++x) {
      bits_[x * 3] = GetBValue(colors[x]);
      bits_[x * 3 + 1] = GetGValue(colors[x]);
      bits_[x * 3 + 2] = GetRValue(colors[x]);
    }
  }
  // Reverses set by reading the bytes straight from the DIB's memory, so the tests see exactly
  // what the engine wrote.
  std::vector<COLORREF> get() const {
    std::vector<COLORREF> colors;
    for (int x = 0; x < width_; ++x) colors.push_back(RGB(bits_[x * 3 + 2], bits_[x * 3 + 1], bits_[x * 3]));
    return colors;
  }

 private:
  int width_;
  HBITMAP bitmap_ = nullptr;
  BYTE* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A monochrome device bitmap of one row (up to 8 pixels), most significant bit left.
class MonoRow {
 public:
  // Monochrome source rows are padded to a WORD, so the eight pixels are widened into a WORD and
  // the buffer covers both bytes of the row.
  explicit MonoRow(BYTE bits) {
    const WORD row = bits;
    bitmap_ = CreateBitmap(8, 1, 1, 1, &row);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~MonoRow() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // Reads the first stored byte from the bitmap object: the row's eight pixels, with the leftmost
  // in bit 7.
  BYTE bits() const { return winplat::bitmap_object(bitmap_)->bits[0]; }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

using MemoryDcTest = winplat::testing::MachineRootTest;

// Each case blits onto a fresh target. The expected values apply the operation byte by byte. For
// the first pixel's red, SRCAND gives 0xF0 & 0x3C = 0x30 and SRCINVERT gives 0xF0 ^ 0x3C = 0xCC.
// NOTSRCCOPY ignores the target and turns 0x3C into 0xC3.
TEST_F(MemoryDcTest, EachBlitOperationCombinesSourceAndTargetByItsTruthTable) {
  const std::vector<COLORREF> target = {RGB(0xF0, 0x0F, 0x33), RGB(0xFF, 0x00, 0xAA)};
  const std::vector<COLORREF> source = {RGB(0x3C, 0x3C, 0xFF), RGB(0x0F, 0xF0, 0x55)};
  struct Case {
    const char* name;
    DWORD rop;
    std::vector<COLORREF> expected;
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, source},
      {"SRCAND", SRCAND, {RGB(0x30, 0x0C, 0x33), RGB(0x0F, 0x00, 0x00)}},
      {"SRCINVERT", SRCINVERT, {RGB(0xCC, 0x33, 0xCC), RGB(0xF0, 0xF0, 0xFF)}},
      {"SRCPAINT", SRCPAINT, {RGB(0xFC, 0x3F, 0xFF), RGB(0xFF, 0xF0, 0xFF)}},
      {"NOTSRCCOPY", NOTSRCCOPY, {RGB(0xC3, 0xC3, 0x00), RGB(0xF0, 0x0F, 0xAA)}},
  };
  Row24 from(2);
  from.set(source);
  for (const Case& c : cases) {
    Row24 to(2);
    to.set(target);
    EXPECT_TRUE(BitBlt(to.dc(), 0, 0, 2, 1, from.dc(), 0, 0, c.rop)) << c.name;
    EXPECT_EQ(to.get(), c.expected) << c.name;
  }
}

// Under COLORONCOLOR each of the two source pixels fills two target pixels, and the operation then
// runs against the grey target. SRCAND keeps grey under white and gives black under black.
// SRCINVERT turns 0x80, 0x40, 0x20 into 0x7F, 0xBF, 0xDF under white and leaves grey under black.
TEST_F(MemoryDcTest, StretchingBlitsApplyTheirOperationToTheStretchedSource) {
  Row24 from(2);
  from.set({kWhite, kBlack});
  struct Case {
    DWORD rop;
    std::vector<COLORREF> expected;
  };
  const COLORREF grey = RGB(0x80, 0x40, 0x20);
  const Case cases[] = {
      {SRCCOPY, {kWhite, kWhite, kBlack, kBlack}},
      {SRCAND, {grey, grey, kBlack, kBlack}},
      {SRCINVERT, {RGB(0x7F, 0xBF, 0xDF), RGB(0x7F, 0xBF, 0xDF), grey, grey}},
      {NOTSRCCOPY, {kBlack, kBlack, kWhite, kWhite}},
  };
  for (const Case& c : cases) {
    Row24 to(4);
    to.set({grey, grey, grey, grey});
    // The previous mode that comes back shows BLACKONWHITE is a new context's default.
    EXPECT_EQ(SetStretchBltMode(to.dc(), COLORONCOLOR), static_cast<int>(BLACKONWHITE));
    EXPECT_TRUE(StretchBlt(to.dc(), 0, 0, 4, 1, from.dc(), 0, 0, 2, 1, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(to.get(), c.expected) << std::hex << c.rop;
  }
}

TEST_F(MemoryDcTest, ColourOntoMonochromeIsWhiteWhereTheSourceShowsItsBackgroundColour) {
  Row24 from(4);
  from.set({kRed, kWhite, kRed, kBlue});
  struct Case {
    COLORREF background;
    BYTE expected;
  };
  // A source pixel equal to the source context's background colour becomes a 1 bit, and any other
  // pixel a 0. With red as background, red, white, red, blue gives 1010, which is 0xA0 in the top
  // nibble. With blue, only the fourth pixel matches, giving 0x10. Green matches none.
  for (const Case& c : {Case{kRed, 0xA0}, Case{kBlue, 0x10}, Case{kGreen, 0x00}}) {
    // The target starts with all bits set so that cleared bits show. Only the top nibble is
    // compared because the blit covers four of the eight columns.
    MonoRow to(0xFF);
    SetBkColor(from.dc(), c.background);
    EXPECT_TRUE(BitBlt(to.dc(), 0, 0, 4, 1, from.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(to.bits() & 0xF0, c.expected) << std::hex << c.background;
  }
}

TEST_F(MemoryDcTest, MonochromeOntoColourTakesTheTargetsTextAndBackgroundColours) {
  MonoRow from(0xA0);  // 1 0 1 0
  struct Case {
    COLORREF text;
    COLORREF background;
  };
  // A 1 bit takes the target's background colour and a 0 bit its text colour, so 1 0 1 0 reads
  // background, text, background, text.
  for (const Case& c : {Case{kGreen, kBlue}, Case{kBlack, kWhite}, Case{kRed, kGreen}}) {
    Row24 to(4);
    SetTextColor(to.dc(), c.text);
    SetBkColor(to.dc(), c.background);
    SetBkColor(from.dc(), kRed);  // the source's colours play no part
    SetTextColor(from.dc(), kRed);
    EXPECT_TRUE(BitBlt(to.dc(), 0, 0, 4, 1, from.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(to.get(), (std::vector<COLORREF>{c.background, c.text, c.background, c.text}));
  }
  // A one-bit DIB keeps its own colour table.
  struct {
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 8, -1, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    // RGBQUAD stores blue first, so entry 0 is red and entry 1 is blue. Bits 0110 therefore map to
    // red, blue, blue, red, and the green text colour set on the target goes unused.
    RGBQUAD colors[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};  // red, blue
  } info;
  BYTE* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                 reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_NE(dib, nullptr);
  bits[0] = 0x60;  // 0 1 1 0
  HDC dib_dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dib_dc, dib);
  Row24 to(4);
  SetTextColor(to.dc(), kGreen);
  EXPECT_TRUE(BitBlt(to.dc(), 0, 0, 4, 1, dib_dc, 0, 0, SRCCOPY));
  EXPECT_EQ(to.get(), (std::vector<COLORREF>{kRed, kBlue, kBlue, kRed}));
  SelectObject(dib_dc, previous);
  DeleteDC(dib_dc);
  DeleteObject(dib);
}

TEST_F(MemoryDcTest, PaletteIndexDibsTakeTheSelectedPalettesColours) {
  struct {
    WORD version = 0x300;
    WORD count = 3;
    PALETTEENTRY entries[3] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  } logical;
  HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
  ASSERT_NE(palette, nullptr);
  Row24 to(3);
  HPALETTE initial = SelectPalette(to.dc(), palette, FALSE);
  EXPECT_EQ(initial, GetStockObject(DEFAULT_PALETTE));
  // RealizePalette answers how many entries it mapped, here all three.
  EXPECT_EQ(RealizePalette(to.dc()), 3u);
  struct {
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 3, -1, 1, 8, BI_RGB, 0, 0, 0, 3, 0};
    WORD indexes[3];
  } info;
  // Under DIB_PAL_COLORS the table holds indexes into the target's selected palette, not colours.
  // Pixel 2 goes through table[2]: with {0,1,2} that is entry 2, blue, and with {2,1,0} it is
  // entry 0, red. The row is four bytes because DIB rows pad to a multiple of four.
  const BYTE pixels[4] = {2, 0, 1, 0};
  struct Case {
    WORD table[3];
    std::vector<COLORREF> expected;
  };
  const Case cases[] = {{{0, 1, 2}, {kBlue, kRed, kGreen}}, {{2, 1, 0}, {kRed, kBlue, kGreen}}};
  for (const Case& c : cases) {
    std::memcpy(info.indexes, c.table, sizeof c.table);
    // StretchDIBits answers the number of scan lines drawn, one here.
    EXPECT_EQ(StretchDIBits(to.dc(), 0, 0, 3, 1, 0, 0, 3, 1, pixels, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_PAL_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(to.get(), c.expected);
  }
  // A 24-bit DIB has no table to map: its own colours are drawn.
  const BITMAPINFOHEADER deep{sizeof(BITMAPINFOHEADER), 3, -1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Nine bytes of pixels are padded to twelve to fill the four-byte-aligned row.
  const BYTE deep_pixels[12] = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0};  // red, blue, green (stored blue, green, red)
  EXPECT_EQ(StretchDIBits(to.dc(), 0, 0, 3, 1, 0, 0, 3, 1, deep_pixels, reinterpret_cast<const BITMAPINFO*>(&deep),
                          DIB_PAL_COLORS, SRCCOPY),
            1);
  EXPECT_EQ(to.get(), (std::vector<COLORREF>{kRed, kBlue, kGreen}));
  // An index past the palette's end is refused; a PALETTEINDEX colour paints the entry.
  info.indexes[0] = 3;
  // Table slot 0 now holds 3. Pixels of value 0 reach it, past the end of the three-entry palette,
  // so nothing is drawn and 0 comes back.
  EXPECT_EQ(StretchDIBits(to.dc(), 0, 0, 3, 1, 0, 0, 3, 1, pixels, reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_PAL_COLORS, SRCCOPY),
            0);
  // PALETTEINDEX(1) names entry 1 of the selected palette, green, rather than an RGB value.
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(1));
  HGDIOBJ old_brush = SelectObject(to.dc(), brush);
  EXPECT_TRUE(PatBlt(to.dc(), 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(to.get()[0], kGreen);
  SelectObject(to.dc(), old_brush);
  // Selecting the default palette back answers ours, so our palette is no longer in the context
  // when it is deleted.
  EXPECT_EQ(SelectPalette(to.dc(), initial, FALSE), palette);
  DeleteObject(brush);
  DeleteObject(palette);
}

TEST_F(MemoryDcTest, TheHalftonePaletteKeepsTheStaticColoursAtItsEnds) {
  HPALETTE halftone = CreateHalftonePalette(nullptr);
  ASSERT_NE(halftone, nullptr);
  // A null buffer with a count of 0 asks only for the number of entries.
  ASSERT_EQ(GetPaletteEntries(halftone, 0, 0, nullptr), 256u);
  std::vector<PALETTEENTRY> entries(256);
  ASSERT_EQ(GetPaletteEntries(halftone, 0, 256, entries.data()), 256u);
  const auto rgb = [](const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); };
  EXPECT_EQ(rgb(entries[0]), kBlack);
  EXPECT_EQ(rgb(entries[255]), kWhite);
  std::vector<PALETTEENTRY> defaults(20);
  ASSERT_EQ(GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, defaults.data()), 20u);
  // The halftone palette's first ten entries must equal the default palette's first ten. Its last
  // ten, from 246 on, must equal the default's entries 10 to 19.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(rgb(entries[i]), rgb(defaults[i])) << i;
    EXPECT_EQ(rgb(entries[246 + i]), rgb(defaults[10 + i])) << i;
  }
  DeleteObject(halftone);
}

TEST_F(MemoryDcTest, DrawingCallsPaintTheBitmapSelectedIntoAMemoryContext) {
  Row24 to(4);
  to.set({kWhite, kWhite, kWhite, kWhite});
  HPEN pen = CreatePen(PS_SOLID, 0, kBlue);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ old_pen = SelectObject(to.dc(), pen);
  HGDIOBJ old_brush = SelectObject(to.dc(), brush);
  // The rectangle's outline takes its first and last columns, the brush the ones between.
  EXPECT_TRUE(Rectangle(to.dc(), 0, -1, 4, 2));
  // The top and bottom edges fall on rows -1 and 1, outside the one-row bitmap, so row 0 shows
  // only the sides. Right 4 is exclusive, which makes column 3 the last outline column.
  EXPECT_EQ(to.get(), (std::vector<COLORREF>{kBlue, kRed, kRed, kBlue}));
  // DSTINVERT ignores the brush and flips columns 1 and 2, so red 255, 0, 0 becomes 0, 255, 255.
  EXPECT_TRUE(PatBlt(to.dc(), 1, 0, 2, 1, DSTINVERT));
  EXPECT_EQ(to.get(), (std::vector<COLORREF>{kBlue, RGB(0, 255, 255), RGB(0, 255, 255), kBlue}));
  SelectObject(to.dc(), old_pen);
  SelectObject(to.dc(), old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST_F(MemoryDcTest, CompatibleBitmapsTakeTheContextsFormat) {
  const HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x4242));
  HDC window_dc = winplat::gdi::create_window_dc(window);
  HDC memory = CreateCompatibleDC(window_dc);
  ASSERT_NE(memory, nullptr);
  struct Case {
    HDC dc;
    WORD bits;
  };
  // A bitmap compatible with the window's context is 32 bits deep. One compatible with the memory
  // context made from it is monochrome.
  for (const Case& c : {Case{window_dc, 32}, Case{memory, 1}}) {
    HBITMAP bitmap = CreateCompatibleBitmap(c.dc, 5, 3);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, c.bits);
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    DeleteObject(bitmap);
  }
  // A memory context without a readable surface of its own cannot draw from a window's.
  SetLastError(0);
  EXPECT_FALSE(BitBlt(memory, 0, 0, 1, 1, window_dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  DeleteDC(memory);
  DeleteDC(window_dc);
}

TEST_F(MemoryDcTest, AWindowsContextLogsEachDrawingCallInsteadOfDrawing) {
  // The log outlives any one context, so it is cleared before and after the test to keep other
  // tests' calls out of the comparison.
  winplat::gdi::clear_drawn_calls();
  const HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x4444));
  HDC dc = winplat::gdi::create_window_dc(window);
  // Passing the window's context makes the picture's memory context against it. The blits below
  // read their source from that context.
  Row24 picture(2, dc);
  HPEN pen = CreatePen(PS_SOLID, 0, kGreen);
  HBRUSH brush = CreateSolidBrush(kBlue);
  HPALETTE palette = CreateHalftonePalette(dc);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  Rectangle(dc, 1, 2, 30, 40);
  MoveToEx(dc, 5, 6, nullptr);
  LineTo(dc, 50, 6);
  BitBlt(dc, 7, 8, 2, 1, picture.dc(), 0, 0, SRCAND);
  StretchBlt(dc, 0, 0, 20, 10, picture.dc(), 0, 0, 2, 1, SRCCOPY);
  PatBlt(dc, 3, 4, 5, 6, PATINVERT);
  // Both blits log the bitmap selected in their source context as their object.
  const HGDIOBJ bitmap = GetCurrentObject(picture.dc(), OBJ_BITMAP);
  struct Expected {
    const char* operation;
    RECT rect;
    COLORREF color;
    HANDLE object;
    DWORD rop;
  };
  // Only these seven calls reach the log: selecting the pen and brush, creating the palette and
  // MoveToEx add nothing. Blit rectangles end at left plus width and top plus height, so BitBlt at
  // 7, 8 with size 2 by 1 logs 7, 8, 9, 9. Rectangle and PatBlt log the brush's blue, and LineTo
  // logs the pen's green.
  const Expected expected[] = {
      {"SelectPalette", {}, 0, palette, 0},
      {"RealizePalette", {}, 0, palette, 0},
      {"Rectangle", {1, 2, 30, 40}, kBlue, nullptr, 0},
      {"LineTo", {5, 6, 50, 6}, kGreen, nullptr, 0},
      {"BitBlt", {7, 8, 9, 9}, 0, bitmap, SRCAND},
      {"StretchBlt", {0, 0, 20, 10}, 0, bitmap, SRCCOPY},
      {"PatBlt", {3, 4, 8, 10}, kBlue, nullptr, PATINVERT},
  };
  const auto calls = winplat::gdi::drawn_calls();
  ASSERT_EQ(calls.size(), std::size(expected));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(calls[i].window, window);
    EXPECT_EQ(calls[i].operation, e.operation);
    EXPECT_EQ(calls[i].rect.left, e.rect.left) << e.operation;
    EXPECT_EQ(calls[i].rect.top, e.rect.top) << e.operation;
    EXPECT_EQ(calls[i].rect.right, e.rect.right) << e.operation;
    EXPECT_EQ(calls[i].rect.bottom, e.rect.bottom) << e.operation;
    EXPECT_EQ(calls[i].color, e.color) << e.operation;
    EXPECT_EQ(calls[i].object, e.object) << e.operation;
    EXPECT_EQ(calls[i].rop, e.rop) << e.operation;
  }
  POINT position{};
  // MoveToEx answers the previous position, which shows that the logged LineTo still moved the pen
  // to x 50.
  MoveToEx(dc, 0, 0, &position);
  EXPECT_EQ(position.x, 50) << "LineTo moves the current position";
  DeleteDC(dc);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(palette);
  winplat::gdi::clear_drawn_calls();
}

TEST_F(MemoryDcTest, MappingAndColourAdjustmentAnswerWhatWasSet) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  SetMapMode(dc, MM_LOMETRIC);
  EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
  // 254 tenths of a millimetre are one inch, 96 pixels of the display; y grows upwards.
  POINT points[2] = {{254, -508}, {0, 0}};
  // 254 maps to 96, and -508, two inches down, maps to 192. DPtoLP then takes both points back to
  // their starting values.
  ASSERT_TRUE(LPtoDP(dc, points, 2));
  EXPECT_EQ(points[0].x, 96);
  EXPECT_EQ(points[0].y, 192);
  ASSERT_TRUE(DPtoLP(dc, points, 2));
  EXPECT_EQ(points[0].x, 254);
  EXPECT_EQ(points[0].y, -508);
  EXPECT_EQ(points[1].x, 0);

  COLORADJUSTMENT adjustment{};
  // A new context's adjustment reports its own size and a red gamma of 10000.
  ASSERT_TRUE(GetColorAdjustment(dc, &adjustment));
  EXPECT_EQ(adjustment.caSize, sizeof(COLORADJUSTMENT));
  EXPECT_EQ(adjustment.caRedGamma, 10000);
  adjustment.caContrast = 40;
  adjustment.caBrightness = -20;
  EXPECT_TRUE(SetColorAdjustment(dc, &adjustment));
  COLORADJUSTMENT answer{};
  GetColorAdjustment(dc, &answer);
  EXPECT_EQ(answer.caContrast, 40);
  EXPECT_EQ(answer.caBrightness, -20);
  // Contrast 101 lies outside the accepted range, so the set fails with ERROR_INVALID_PARAMETER.
  adjustment.caContrast = 101;
  SetLastError(0);
  EXPECT_FALSE(SetColorAdjustment(dc, &adjustment));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Setting HALFTONE answers the default BLACKONWHITE, and the getter then reports HALFTONE.
  EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), static_cast<int>(BLACKONWHITE));
  EXPECT_EQ(GetStretchBltMode(dc), static_cast<int>(HALFTONE));
  DeleteDC(dc);
}

}  // namespace
