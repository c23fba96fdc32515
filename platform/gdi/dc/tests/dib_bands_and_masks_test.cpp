// SetDIBitsToDevice (a band of a taller DIB's scan lines) and PlgBlt (upright rectangles, with a mask), on
// memory contexts read back pixel by pixel and on a printer's context, where they reach the driver's blit.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/winerror.h"
#include "gdi/dc/tests/dc_test_support.h"
#include "gdi/wingdi.h"
#include "testing/machine_root_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Pixel letters: r, g, b, w(hite), k (black); '?' for anything else.
COLORREF color_of(char letter) {
  // Any other letter, 'k' included, gives black.
  switch (letter) {
    case 'r': return RGB(255, 0, 0);
    case 'g': return RGB(0, 255, 0);
    case 'b': return RGB(0, 0, 255);
    case 'w': return RGB(255, 255, 255);
    default: return RGB(0, 0, 0);
  }
}

char letter_of(BYTE blue, BYTE green, BYTE red) {
  // The first letter whose colour matches the pixel wins; a colour with no letter gives '?'.
  for (char c : std::string("rgbwk"))
    if (color_of(c) == RGB(red, green, blue)) return c;
  return '?';
}

// Rows are padded to whole 4-byte words: width 3 takes 9 bytes padded to 12, and width 2 takes 6
// padded to 8.
int stride24(int width) { return (width * 3 + 3) / 4 * 4; }

// The memory rows of a 24-bit DIB drawn as `rows` (top down): bottom-up DIBs keep the last row first.
std::vector<BYTE> dib_bits(const Rows& rows, bool bottom_up) {
  const int width = static_cast<int>(rows[0].size());
  const int height = static_cast<int>(rows.size());
  std::vector<BYTE> bits(static_cast<std::size_t>(stride24(width) * height));
  for (int y = 0; y < height; ++y) {
    // A bottom-up DIB keeps image row y at memory row height - 1 - y, e.g. row 0 of a 4-row image
    // is stored last.
    BYTE* row = bits.data() + stride24(width) * (bottom_up ? height - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const COLORREF c = color_of(rows[y][x]);
      // DIB pixels are stored blue, green, red.
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  return bits;
}

// A 24-bit top-down DIB section selected into its own memory context.
class Picture {
 public:
  explicit Picture(const Rows& rows)
      : width_(static_cast<int>(rows[0].size())), height_(static_cast<int>(rows.size())) {
    // A negative height makes the DIB top-down, so rows() can read image row y at offset stride *
    // y.
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width_, -height_, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    // The previously selected bitmap is kept so the destructor can restore it before deleting the
    // DIB.
    previous_ = SelectObject(dc_, bitmap_);
    const std::vector<BYTE> pixels = dib_bits(rows, false);
    std::copy(pixels.begin(), pixels.end(), bits_);
  }
  ~Picture() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  HDC dc() const { return dc_; }
  Rows rows() const {
    Rows rows;
    for (int y = 0; y < height_; ++y) {
      // Rows are read top-down with the same padded stride the bits were written with.
      const BYTE* row = bits_ + stride24(width_) * y;
      std::string text;
      for (int x = 0; x < width_; ++x) text += letter_of(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
      rows.push_back(text);
    }
    return rows;
  }

 private:
  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  BYTE* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A 1-bit DIB section of one row, most significant bit left, with the colour table black and white.
class MaskRow {
 public:
  explicit MaskRow(const std::string& bits) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[2];
    } info{{sizeof(BITMAPINFOHEADER), static_cast<LONG>(bits.size()), -1, 1, 1, BI_RGB, 0, 0, 0, 0, 0},
           {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    BYTE* pixels = nullptr;
    // Colour index 0 is black and index 1 white, so a '1' in the string is a white pixel.
    bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                               reinterpret_cast<void**>(&pixels), nullptr, 0);
    // Bits are packed left to right from the most significant bit, e.g. "011" sets 0x40 | 0x20 =
    // 0x60 in the first byte.
    for (std::size_t x = 0; x < bits.size(); ++x)
      if (bits[x] == '1') pixels[x / 8] = static_cast<BYTE>(pixels[x / 8] | (0x80 >> (x % 8)));
  }
  ~MaskRow() { DeleteObject(bitmap_); }
  MaskRow(const MaskRow&) = delete;
  MaskRow& operator=(const MaskRow&) = delete;
  HBITMAP handle() const { return bitmap_; }

 private:
  HBITMAP bitmap_ = nullptr;
};

BITMAPINFO info24(int width, int height) {
  // A positive height gives a bottom-up DIB and a negative one a top-down DIB, as the cases below
  // choose.
  return BITMAPINFO{{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
}

using DibBandsTest = winplat::testing::MachineRootTest;

TEST_F(DibBandsTest, ABandOfScanLinesDrawsOnlyTheSourceRowsItHolds) {
  const Rows image = {"rgb", "gbr", "brg", "wrw"};
  struct Case {
    const char* name;
    bool bottom_up;
    UINT start_scan;
    UINT lines;
    int x_source, y_source, width, height;
    Rows expected;
  };
  const Case cases[] = {
      {"every scan line", true, 0, 4, 0, 0, 3, 4, image},
      {"upper scan lines of a bottom-up DIB", true, 2, 2, 0, 0, 3, 4, {"rgb", "gbr", "kkk", "kkk"}},
      {"lower scan lines of a bottom-up DIB", true, 0, 2, 0, 0, 3, 4, {"kkk", "kkk", "brg", "wrw"}},
      {"a source rectangle from the lower left", true, 0, 4, 1, 1, 2, 2, {"brk", "rgk", "kkk", "kkk"}},
      {"middle scan lines of a top-down DIB", false, 1, 2, 0, 0, 3, 4, {"kkk", "gbr", "brg", "kkk"}},
      {"a source rectangle wider than the DIB", false, 0, 4, 2, 0, 3, 1, {"bkk", "kkk", "kkk", "kkk"}},
  };
  for (const Case& c : cases) {
    Picture target({"kkk", "kkk", "kkk", "kkk"});
    const std::vector<BYTE> bits = dib_bits(image, c.bottom_up);
    const BITMAPINFO info = info24(3, c.bottom_up ? 4 : -4);
    // The band starts start_scan rows into memory: for a bottom-up DIB memory rows count from the
    // bottom like the scan numbers, and for a top-down DIB memory row 1 is image row 1.
    const BYTE* band = bits.data() + stride24(3) * c.start_scan;
    // SetDIBitsToDevice reports the number of scan lines it was given.
    EXPECT_EQ(SetDIBitsToDevice(target.dc(), 0, 0, c.width, c.height, c.x_source, c.y_source, c.start_scan, c.lines,
                                band, &info, DIB_RGB_COLORS),
              static_cast<int>(c.lines))
        << c.name;
    EXPECT_EQ(target.rows(), c.expected) << c.name;
  }
}

TEST_F(DibBandsTest, MalformedCallsSetNothing) {
  Picture target({"kk"});
  const std::vector<BYTE> bits = dib_bits({"rg"}, false);
  const BITMAPINFO info = info24(2, -1);
  struct Case {
    const void* bits;
    const BITMAPINFO* info;
    UINT usage;
    UINT lines;
  } cases[] = {{nullptr, &info, DIB_RGB_COLORS, 1}, {bits.data(), nullptr, DIB_RGB_COLORS, 1},
               {bits.data(), &info, 7, 1}, {bits.data(), &info, DIB_RGB_COLORS, 0}};
  for (const Case& c : cases) {
    // The error is cleared first so the check shows that the failing call itself set it.
    SetLastError(0);
    EXPECT_EQ(SetDIBitsToDevice(target.dc(), 0, 0, 2, 1, 0, 0, 0, c.lines, c.bits, c.info, c.usage), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // None of the refused calls changed a pixel.
  EXPECT_EQ(target.rows(), Rows{"kk"});
}

TEST_F(DibBandsTest, AnUprightParallelogramTakesTheSourceWhereTheMaskIsSet) {
  Picture source({"rg"});
  struct Case {
    const char* name;
    POINT corners[3];
    const char* mask;  // null: no mask
    int x_mask;
    Rows expected;
  };
  // Traces: "10" lets only the left source pixel 'r' through at x 1; the 4 x 2 stretch of mask
  // "01" doubles the 'g' column; x_mask 1 reads bits "11" of "011", so both pixels land at row 1.
  const Case cases[] = {
      {"same size", {{1, 0}, {3, 0}, {1, 1}}, "10", 0, {"krkk", "kkkk"}},
      {"stretched", {{0, 0}, {4, 0}, {0, 2}}, "01", 0, {"kkgg", "kkgg"}},
      {"mask from its second bit", {{0, 1}, {2, 1}, {0, 2}}, "011", 1, {"kkkk", "rgkk"}},
      {"without a mask", {{0, 0}, {4, 0}, {0, 2}}, nullptr, 0, {"rrgg", "rrgg"}},
  };
  for (const Case& c : cases) {
    Picture target({"kkkk", "kkkk"});
    // A fixed stretch mode keeps the stretched pixels predictable: whole source pixels are
    // repeated, not blended.
    SetStretchBltMode(target.dc(), COLORONCOLOR);
    // With no mask, PlgBlt gets a null mask and copies the whole source.
    std::optional<MaskRow> mask;
    if (c.mask) mask.emplace(c.mask);
    EXPECT_TRUE(PlgBlt(target.dc(), c.corners, source.dc(), 0, 0, 2, 1, mask ? mask->handle() : nullptr, c.x_mask, 0))
        << c.name << " " << GetLastError();
    EXPECT_EQ(target.rows(), c.expected) << c.name;
  }
}

TEST_F(DibBandsTest, OtherParallelogramsAndUnfitMasksAreRefused) {
  Picture source({"rg"});
  Picture colour_mask({"ww"});
  const MaskRow short_mask("1");
  const MaskRow mask("11");
  // The 24-bit bitmap selected into the picture's context serves as a mask that is not monochrome.
  const HBITMAP colour_bitmap = static_cast<HBITMAP>(GetCurrentObject(colour_mask.dc(), OBJ_BITMAP));
  struct Case {
    const char* name;
    POINT corners[3];
    HBITMAP mask;
    DWORD error;
  };
  // Turned, sheared and mirrored corners are not upright rectangles and are unsupported; a colour
  // mask or a mask narrower than the 2-pixel source is a bad parameter.
  const Case cases[] = {
      {"turned", {{0, 0}, {0, 2}, {-1, 0}}, mask.handle(), ERROR_NOT_SUPPORTED},
      {"sheared", {{0, 0}, {2, 1}, {0, 1}}, mask.handle(), ERROR_NOT_SUPPORTED},
      {"mirrored", {{2, 0}, {0, 0}, {2, 1}}, mask.handle(), ERROR_NOT_SUPPORTED},
      {"colour mask", {{0, 0}, {2, 0}, {0, 1}}, colour_bitmap, ERROR_INVALID_PARAMETER},
      {"mask smaller than the source", {{0, 0}, {2, 0}, {0, 1}}, short_mask.handle(), ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    Picture target({"kk", "kk"});
    SetLastError(0);
    EXPECT_FALSE(PlgBlt(target.dc(), c.corners, source.dc(), 0, 0, 2, 1, c.mask, 0, 0)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    // Every refused call leaves the target black.
    EXPECT_EQ(target.rows(), (Rows{"kk", "kk"})) << c.name;
  }
}

}  // namespace

namespace dc_test {
namespace {

TEST_F(DcTest, MaskedParallelogramsAndScanLineBandsReachThePrintersBlit) {
  // page_dc clears the logs, so only the calls below appear in the driver's log.
  HDC dc = page_dc();
  Picture source({"rg"});
  const MaskRow mask("10");
  const POINT same_size[3] = {{5, 6}, {7, 6}, {5, 7}};
  const POINT stretched[3] = {{10, 20}, {14, 20}, {10, 22}};
  EXPECT_TRUE(PlgBlt(dc, same_size, source.dc(), 0, 0, 2, 1, mask.handle(), 0, 0)) << GetLastError();
  EXPECT_TRUE(PlgBlt(dc, stretched, source.dc(), 0, 0, 2, 1, mask.handle(), 0, 0)) << GetLastError();
  // A bottom-up 2 x 2 DIB passed with all its scan lines, starting at scan 0.
  const std::vector<BYTE> bits = dib_bits({"rg", "gr"}, true);
  const BITMAPINFO info = info24(2, 2);
  EXPECT_EQ(SetDIBitsToDevice(dc, 30, 40, 2, 2, 0, 0, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
  // Each call reaches the driver as a single DrvBitBlt logged at its destination corner: the two
  // masked PlgBlt calls share one raster operation, and SetDIBitsToDevice shows a different one.
  EXPECT_EQ(gdi_lines("Drv"), (std::vector<std::string>{"DrvBitBlt rop=aacc 5,6", "DrvBitBlt rop=aacc 10,20",
                                                        "DrvBitBlt rop=cccc 30,40"}));
}

}  // namespace
}  // namespace dc_test
