/*
 * Tests the in-memory 32-bit image: its headers and stride after Create, top-down pixel addressing
 * with positions clamped to the edges, and the loading of 16-, 24- and 32-bit bitmaps into colour
 * pixels. For bitmaps of eight bits or fewer only the handle and size are kept, and Draw paints
 * the source handle when there is one, else the pixels.
 */
#include "kit/bitmap_ex.h"

#include <gtest/gtest.h>

#include "kit/tests/kit_test_support.h"
#include "testing/machine_root_fixture.h"

namespace {

using kit_test::MakeBitmap;
using kit_test::MemorySurface;

class BitmapExTest : public winplat::testing::MachineRootTest {};

TEST_F(BitmapExTest, CreateFillsInBothHeadersAndNegativeSizesCountAsZero) {
  CBitmapEx image;
  EXPECT_EQ(image.GetLanguage(), 4);
  image.Create(5, 3);
  // The header is packed: its fields are read by value.
  const BitmapFileHeader file = image.GetFileHeader();
  EXPECT_EQ(std::uint16_t{file.type}, 0x4D42);
  // Five by three 32-bit pixels are 60 bytes, and the 14-byte file header plus the 40-byte info
  // header make 54, giving 114.
  EXPECT_EQ(std::uint32_t{file.size}, 5u * 3u * 4u + 54u);
  EXPECT_EQ(std::uint32_t{file.pixelOffset}, 54u);
  EXPECT_EQ(image.GetInfoHeader().biSize, 40u);
  EXPECT_EQ(image.GetInfoHeader().biWidth, 5);
  EXPECT_EQ(image.GetInfoHeader().biHeight, 3);
  EXPECT_EQ(image.GetInfoHeader().biPlanes, 1);
  EXPECT_EQ(image.GetInfoHeader().biBitCount, 32);
  // The stride is the width times four, with no padding: 5 * 4 = 20.
  EXPECT_EQ(image.GetStride(), 20);
  EXPECT_EQ(image.GetPixelBytes().size(), 60u);

  // A negative width counts as zero, leaving a size of 54 for the headers alone and no pixels.
  image.Create(-4, 7);
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_FALSE(image.HasPixels());
  EXPECT_EQ(std::uint32_t{image.GetFileHeader().size}, 54u);
  image.SetPixel(0, 0, RGB(1, 2, 3));  // nothing to write, nothing written
  EXPECT_EQ(image.GetPixel(0, 0), 0u);
}

TEST_F(BitmapExTest, PixelsCountFromTheTopAndPositionsOutsideAreClampedToTheEdge) {
  CBitmapEx image;
  image.Create(4, 3);
  image.Fill(RGB(10, 20, 30));
  EXPECT_EQ(image.GetPixel(2, 1), RGB(10, 20, 30));

  struct Case {
    POINT written;
    POINT lands;
  };
  // Each written position lands clamped into the 4 x 3 image: (-5, 1) goes to (0, 1), (9, -2) to
  // (3, 0), (2, 40) to (2, 2).
  const Case cases[] = {{{1, 0}, {1, 0}}, {{-5, 1}, {0, 1}}, {{9, -2}, {3, 0}}, {{2, 40}, {2, 2}}, {{-1, -1}, {0, 0}}};
  for (const Case& c : cases) {
    image.Fill(RGB(10, 20, 30));
    image.SetPixel(c.written.x, c.written.y, RGB(200, 100, 50));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Only the landing pixel changes; the other eleven keep the fill.
        const bool target = x == c.lands.x && y == c.lands.y;
        EXPECT_EQ(image.GetPixel(x, y), target ? RGB(200, 100, 50) : RGB(10, 20, 30))
            << "written at " << c.written.x << "," << c.written.y << " seen at " << x << "," << y;
      }
    }
  }
  // The top row is the last one of the buffer (rows bottom-up), blue first.
  image.Fill(0);
  image.SetPixel(0, 0, RGB(1, 2, 3));
  const std::vector<BYTE>& bytes = image.GetPixelBytes();
  // Rows are 4 * 4 = 16 bytes, so the top of the three rows starts at 2 * 16 = 32 and holds blue
  // 3, green 2, red 1.
  EXPECT_EQ(bytes[2 * 16 + 0], 3);
  EXPECT_EQ(bytes[2 * 16 + 1], 2);
  EXPECT_EQ(bytes[2 * 16 + 2], 1);
}

TEST_F(BitmapExTest, LoadsBitmapsOf16And24And32BitsAsTopDownColours) {
  // Two rows of two pixels, bottom row first: bottom (left, right), top (left, right).
  struct Case {
    int bits;
    std::vector<BYTE> rows;
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
  };
  // A 24-bit row of two pixels is 6 bytes, padded to 8 by two zero bytes; the 16- and 32-bit rows
  // need no padding.
  const Case cases[] = {
      // 5-5-5: red 31 -> 255, green 16 -> 132, blue 1 -> 8.
      {16,
       {0x00, 0x7C, 0x1F, 0x00, 0x00, 0x02, 0xFF, 0x7F},
       RGB(0, 132, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)},
      {24,
       {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0},
       RGB(9, 8, 7), RGB(12, 11, 10), RGB(3, 2, 1), RGB(6, 5, 4)},
      {32,
       {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0},
       RGB(9, 8, 7), RGB(12, 11, 10), RGB(3, 2, 1), RGB(6, 5, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    HBITMAP bitmap = MakeBitmap(2, 2, c.bits, c.rows);
    ASSERT_NE(bitmap, nullptr);
    CBitmapEx image;
    image.LoadFromBitmap(bitmap);
    EXPECT_EQ(image.GetSourceBitmap(), bitmap);
    ASSERT_TRUE(image.HasPixels());
    // Each of the three depths is widened to 32 bits per pixel.
    EXPECT_EQ(image.GetInfoHeader().biBitCount, 32);
    EXPECT_EQ(image.GetPixel(0, 0), c.topLeft);
    EXPECT_EQ(image.GetPixel(1, 0), c.topRight);
    EXPECT_EQ(image.GetPixel(0, 1), c.bottomLeft);
    EXPECT_EQ(image.GetPixel(1, 1), c.bottomRight);
    DeleteObject(bitmap);
  }
}

TEST_F(BitmapExTest, BitmapsOfEightBitsOrFewerKeepTheHandleAndTheirSizeAndDrawFromTheHandle) {
  struct Case {
    int bits;
    std::vector<BYTE> rows;  // 4 x 2 pixels, bottom row first; colour i of the table is (i, i, i)
    COLORREF topLeft, topSecond, bottomRight;
  };
  const Case cases[] = {
      {8, {1, 2, 3, 4, 5, 6, 7, 8}, RGB(5, 5, 5), RGB(6, 6, 6), RGB(4, 4, 4)},
      {4, {0x12, 0x34, 0, 0, 0x56, 0x78, 0, 0}, RGB(5, 5, 5), RGB(6, 6, 6), RGB(4, 4, 4)},
      {1, {0x10, 0, 0, 0, 0x80, 0, 0, 0}, RGB(1, 1, 1), RGB(0, 0, 0), RGB(1, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    HBITMAP bitmap = MakeBitmap(4, 2, c.bits, c.rows);
    ASSERT_NE(bitmap, nullptr);
    CBitmapEx image;
    image.Create(9, 9);  // the buffer of an earlier image is dropped
    image.LoadFromBitmap(bitmap);
    EXPECT_EQ(image.GetSourceBitmap(), bitmap);
    // No pixel copy is made for these depths, though the size still comes from the bitmap.
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 2);
    MemorySurface surface(7, 4, RGB(200, 0, 0));
    // Drawn at (1, 1), the 4 x 2 image covers x 1 to 4 and y 1 to 2, so (4, 2) is its bottom-right
    // and (5, 1) and (1, 3) keep the red background.
    image.Draw(surface.dc(), 1, 1);
    EXPECT_EQ(surface.At(1, 1), c.topLeft);
    EXPECT_EQ(surface.At(4, 2), c.bottomRight);
    EXPECT_EQ(surface.At(2, 1), c.topSecond);
    EXPECT_EQ(surface.At(5, 1), RGB(200, 0, 0));
    EXPECT_EQ(surface.At(1, 3), RGB(200, 0, 0));
    DeleteObject(bitmap);
  }
}

TEST_F(BitmapExTest, DrawPaintsTheSourceBitmapWhenThereIsOneElseThePixels) {
  MemorySurface surface(8, 6, RGB(0, 0, 0));
  CBitmapEx image;
  image.Draw(surface.dc(), 0, 0);  // no pixels: nothing
  EXPECT_EQ(surface.At(0, 0), RGB(0, 0, 0));

  image.Create(3, 2);
  image.Fill(RGB(50, 60, 70));
  image.SetPixel(2, 0, RGB(255, 0, 0));
  // At (4, 3) the 3 x 2 image covers x 4 to 6 and y 3 to 4, so pixel (2, 0) lands at (6, 3).
  image.Draw(surface.dc(), 4, 3);
  EXPECT_EQ(surface.At(4, 3), RGB(50, 60, 70));
  EXPECT_EQ(surface.At(6, 3), RGB(255, 0, 0));
  EXPECT_EQ(surface.At(6, 4), RGB(50, 60, 70));
  EXPECT_EQ(surface.At(7, 3), RGB(0, 0, 0));
  EXPECT_EQ(surface.At(4, 5), RGB(0, 0, 0));

  // Loaded: the source is painted, even after the copied pixels changed.
  HBITMAP bitmap = MakeBitmap(1, 1, 32, {9, 8, 7, 0});
  image.LoadFromBitmap(bitmap);
  image.SetPixel(0, 0, RGB(1, 1, 1));
  image.Draw(surface.dc(), 0, 0);
  // The source's bytes are blue first, so 9, 8, 7 paint as red 7, green 8, blue 9.
  EXPECT_EQ(surface.At(0, 0), RGB(7, 8, 9));
  // Created anew: the new pixels are painted.
  image.Create(1, 1);
  image.Fill(RGB(40, 41, 42));
  image.Draw(surface.dc(), 0, 0);
  EXPECT_EQ(surface.At(0, 0), RGB(40, 41, 42));
  DeleteObject(bitmap);
}

}  // namespace
