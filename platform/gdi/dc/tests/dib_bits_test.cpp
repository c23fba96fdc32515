// GetDIBits reads bitmaps back in the format asked, and GetObjectW describes bitmaps: tables over small
// bitmaps of known pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/winerror.h"
#include "gdi/wingdi.h"
#include "testing/machine_root_fixture.h"

namespace {

// Three pixels leave each row short of a 32-bit boundary at 16 and 24 bits, so the readbacks
// exercise row padding; two rows are enough to tell top-down from bottom-up order.
constexpr int kWidth = 3, kHeight = 2;
// The pixels, top row first: channels of none or all, which every depth holds exactly (a 5-bit channel of
// 16 bits reads 31 as 255).
const COLORREF kPixels[kHeight][kWidth] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                           {RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)}};

// Bytes per DIB row: the row's bits rounded up to a multiple of 32, then counted in bytes. For 3
// pixels, 16 bits gives (48 + 31) / 32 * 4 = 8, 24 bits gives (72 + 31) / 32 * 4 = 12, and 32 bits
// also gives 12.
std::size_t stride_of(int depth) { return (static_cast<std::size_t>(kWidth) * depth + 31) / 32 * 4; }

// Stores one pixel at the given depth. At 16 bits it packs the top five bits of each channel: red
// in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, with bit 15 clear. So 255 becomes 31 and 0
// stays 0.
void put(BYTE* row, int x, int depth, COLORREF c) {
  switch (depth) {
    case 16: {
      const WORD v = static_cast<WORD>(((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3));
      std::memcpy(row + x * 2, &v, 2);
      break;
    }
    // At 24 and 32 bits each pixel takes depth / 8 bytes and holds blue, green and red in that
    // order; the fourth byte of a 32-bit pixel is not written.
    default: {
      BYTE* p = row + x * (depth / 8);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
}

// Reads back a pixel written in put's layout. A 16-bit channel widens by five * 255 / 31, which
// maps 31 to 255 and 0 to 0 exactly, and those are the only values kPixels uses.
COLORREF get(const BYTE* row, int x, int depth) {
  if (depth == 16) {
    WORD v = 0;
    std::memcpy(&v, row + x * 2, 2);
    const auto widen = [](int five) { return static_cast<BYTE>(five * 255 / 31); };
    return RGB(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
  }
  const BYTE* p = row + x * (depth / 8);
  return RGB(p[2], p[1], p[0]);
}

// Header for an uncompressed kWidth x kHeight DIB, where a negative height asks for top-down rows.
// biSizeImage, the resolutions and the colour counts stay zero.
BITMAPINFO info_of(int depth, bool top_down) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, top_down ? -kHeight : kHeight, 1, static_cast<WORD>(depth),
                    BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

// A DIB section of the depth and row order holding kPixels.
HBITMAP make_bitmap(int depth, bool top_down) {
  const BITMAPINFO info = info_of(depth, top_down);
  BYTE* bits = nullptr;
  // The section is created without a DC and hands back a pointer to its pixel memory, which the
  // loop below fills directly.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  for (int y = 0; y < kHeight; ++y) {
    // In a bottom-up DIB the picture's top row is the last in memory, so kPixels row 0 lands at
    // memory row kHeight - 1 = 1.
    BYTE* row = bits + stride_of(depth) * static_cast<std::size_t>(top_down ? y : kHeight - 1 - y);
    for (int x = 0; x < kWidth; ++x) put(row, x, depth, kPixels[y][x]);
  }
  return bitmap;
}

// Each test gets one memory DC. It is created after the base fixture's SetUp and deleted before
// its TearDown, so it exists only while the base fixture is set up.
class DibBitsTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    dc_ = CreateCompatibleDC(nullptr);
  }
  void TearDown() override {
    DeleteDC(dc_);
    MachineRootTest::TearDown();
  }
  HDC dc_ = nullptr;
};

// 3 source depths x 2 row orders x 3 target depths x 2 row orders make 36 readbacks, each compared
// pixel by pixel with kPixels.
TEST_F(DibBitsTest, EveryDepthReadsBackIntoEveryDirectFormatAndRowOrder) {
  for (int from : {16, 24, 32}) {
    for (bool from_top_down : {false, true}) {
      HBITMAP bitmap = make_bitmap(from, from_top_down);
      for (int to : {16, 24, 32}) {
        for (bool to_top_down : {false, true}) {
          SCOPED_TRACE(std::to_string(from) + (from_top_down ? " top-down" : " bottom-up") + " to " + std::to_string(to) +
                       (to_top_down ? " top-down" : " bottom-up"));
          BITMAPINFO info = info_of(to, to_top_down);
          // Prefilled with 0xEE so that a pixel GetDIBits left unwritten does not pass as a zeroed
          // one.
          std::vector<BYTE> bits(stride_of(to) * kHeight, 0xEE);
          ASSERT_EQ(GetDIBits(dc_, bitmap, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS), kHeight);
          // GetDIBits also fills in the padded image size it wrote: 12 bytes a row x 2 rows = 24
          // at 24 bits, and 8 x 2 = 16 at 16 bits.
          EXPECT_EQ(info.bmiHeader.biSizeImage, bits.size());
          for (int y = 0; y < kHeight; ++y) {
            // The memory row of picture row y depends on the row order asked for, not on the order
            // the bitmap was made in.
            const BYTE* row = bits.data() + stride_of(to) * static_cast<std::size_t>(to_top_down ? y : kHeight - 1 - y);
            for (int x = 0; x < kWidth; ++x) EXPECT_EQ(get(row, x, to), kPixels[y][x]) << x << "," << y;
          }
        }
      }
      DeleteObject(bitmap);
    }
  }
}

TEST_F(DibBitsTest, ScanLinesCountFromTheOriginOfTheDibAsked) {
  HBITMAP bitmap = make_bitmap(24, true);
  // One call per case: the row order asked for, the first scan line and count passed, and the
  // count GetDIBits should return.
  struct Case {
    bool top_down;
    UINT start, lines;
    int copied;
    int first_row;  // of kPixels, in the first scan line copied
  };
  for (const Case& c : {Case{false, 0, 1, 1, 1}, Case{false, 1, 5, 1, 0}, Case{true, 0, 1, 1, 0}, Case{true, 1, 1, 1, 1},
                        Case{true, 2, 1, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.start) + (c.top_down ? " top-down" : " bottom-up"));
    BITMAPINFO info = info_of(32, c.top_down);
    std::vector<BYTE> bits(stride_of(32) * kHeight, 0xEE);
    // The copied lines land at the start of the buffer whatever the start line is, which the
    // checks below rely on.
    EXPECT_EQ(GetDIBits(dc_, bitmap, c.start, c.lines, bits.data(), &info, DIB_RGB_COLORS), c.copied);
    if (c.copied) {
      EXPECT_EQ(get(bits.data(), 0, 32), kPixels[c.first_row][0]);
    }
    // The byte just past the copied lines must still be 0xEE: byte 12 after one 32-bit line, or
    // byte 0 when nothing was copied.
    EXPECT_EQ(bits[stride_of(32) * static_cast<std::size_t>(c.copied)], 0xEE) << "copied no more than it said";
  }
  DeleteObject(bitmap);
}

// With only biSize set (bit count 0) and no buffer, GetDIBits describes the bitmap itself. It
// reports its size and depth, a positive, bottom-up height even though the section is top-down,
// and 12 x 2 = 24 image bytes.
TEST_F(DibBitsTest, ANullBufferAnswersTheFormat) {
  HBITMAP bitmap = make_bitmap(24, true);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_NE(GetDIBits(dc_, bitmap, 0, kHeight, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biWidth, kWidth);
  EXPECT_EQ(info.bmiHeader.biHeight, kHeight);
  EXPECT_EQ(info.bmiHeader.biBitCount, 24);
  EXPECT_EQ(info.bmiHeader.biSizeImage, stride_of(24) * kHeight);
  // With a bit count, only the size of the image asked for.
  info = info_of(32, false);
  // At this width 32 bits also needs 12 bytes a row, so the size is again 24.
  EXPECT_NE(GetDIBits(dc_, bitmap, 0, kHeight, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biSizeImage, stride_of(32) * kHeight);
  DeleteObject(bitmap);
}

TEST_F(DibBitsTest, AMonochromeBitmapReadsAsBlackAndWhite) {
  const WORD rows[kHeight] = {0xA0, 0x40};  // 1 0 1 / 0 1 0, most significant bit left, rows of two bytes
  // Set bits read back as white and clear bits as black; the 24-bit top-down target puts picture
  // row y at y * stride.
  HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 1, rows);
  BITMAPINFO info = info_of(24, true);
  std::vector<BYTE> bits(stride_of(24) * kHeight);
  ASSERT_EQ(GetDIBits(dc_, bitmap, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS), kHeight);
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  const COLORREF expected[kHeight][kWidth] = {{white, black, white}, {black, white, black}};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) EXPECT_EQ(get(bits.data() + stride_of(24) * y, x, 24), expected[y][x]);
  DeleteObject(bitmap);
}

// Each case must fail with 0 and its own last error. The header is copied per case because
// GetDIBits receives a writable pointer to it.
TEST_F(DibBitsTest, RefusesWhatItCannotAnswer) {
  HBITMAP bitmap = make_bitmap(24, true);
  // 64 bytes exceed any 3 x 2 readback, which needs at most 24, so each failure comes from the
  // request and not from the buffer.
  std::vector<BYTE> bits(64);
  struct Case {
    const char* what;
    BITMAPINFO info;
    UINT usage;
    DWORD error;
  };
  // The width asked for must match the bitmap's. An 8-bit request asks for an indexed depth the
  // 24-bit bitmap lacks, and RLE8 compression is refused.
  BITMAPINFO narrower = info_of(32, true);
  narrower.bmiHeader.biWidth = kWidth - 1;
  BITMAPINFO indexed = info_of(8, true);
  BITMAPINFO unknown = info_of(32, true);
  unknown.bmiHeader.biCompression = BI_RLE8;
  for (const Case& c : {Case{"another width", narrower, DIB_RGB_COLORS, ERROR_INVALID_PARAMETER},
                        Case{"palette indexes", info_of(32, true), DIB_PAL_COLORS, ERROR_INVALID_PARAMETER},
                        Case{"an indexed depth the bitmap lacks", indexed, DIB_RGB_COLORS, ERROR_NOT_SUPPORTED},
                        Case{"a compression", unknown, DIB_RGB_COLORS, ERROR_NOT_SUPPORTED}}) {
    SCOPED_TRACE(c.what);
    BITMAPINFO info = c.info;
    // Cleared first so that an error left by an earlier call can't satisfy the check.
    SetLastError(0);
    EXPECT_EQ(GetDIBits(dc_, bitmap, 0, kHeight, bits.data(), &info, c.usage), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
  BITMAPINFO info = info_of(32, true);
  // A null bitmap also returns 0; its last error isn't checked.
  EXPECT_EQ(GetDIBits(dc_, nullptr, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS), 0);
  DeleteObject(bitmap);
}

// A device bitmap pads its rows to 2 bytes, so 3 pixels x 3 bytes = 9 becomes 10, and it has no
// pixel pointer. A DIB section pads to 4 bytes, giving 12, and exposes its bits.
TEST_F(DibBitsTest, GetObjectDescribesDeviceBitmapsAndDibSections) {
  struct Case {
    const char* what;
    HBITMAP bitmap;
    LONG width_bytes;
    bool has_bits;
  };
  HBITMAP device = CreateBitmap(kWidth, kHeight, 1, 24, nullptr);
  HBITMAP section = make_bitmap(24, false);
  for (const Case& c : {Case{"device", device, 10, false}, Case{"section", section, 12, true}}) {
    SCOPED_TRACE(c.what);
    BITMAP bm{};
    // With no buffer, GetObjectW answers the size of the BITMAP it would write.
    EXPECT_EQ(GetObjectW(c.bitmap, 0, nullptr), static_cast<int>(sizeof bm));
    ASSERT_EQ(GetObjectW(c.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmType, 0);
    EXPECT_EQ(bm.bmWidth, kWidth);
    EXPECT_EQ(bm.bmHeight, kHeight);
    EXPECT_EQ(bm.bmWidthBytes, c.width_bytes);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmBits != nullptr, c.has_bits);
  }
  // A section's pointer is its pixels: the bottom row first (bottom-up), as the application sees them.
  BITMAP bm{};
  GetObjectW(section, sizeof bm, &bm);
  // The first pixel read straight from bmBits at 24 bits is yellow, RGB(255, 255, 0).
  EXPECT_EQ(get(static_cast<const BYTE*>(bm.bmBits), 0, 24), kPixels[kHeight - 1][0]);
  DeleteObject(device);
  DeleteObject(section);
}

}  // namespace
