// Scratch bitmaps and source palettes, which the brush realization shares with the bitmap output.

#include <gtest/gtest.h>

#include "fill_device.h"
#include "fills/source_palette.h"
#include "fills/temporary_surface.h"

namespace {

using namespace fills_testing;

class ScratchSurfacesTest : public FillDeviceTest {};

TEST(BitmapRowBytes, RowsAreWholeDwordsExceptThatThirtyTwoBitRowsNeedNoPadding) {
  struct Case {
    ULONG format;
    LONG width;
    LONG bytes;
  };
  const Case cases[] = {
      {BMF_1BPP, 1, 4},   {BMF_1BPP, 32, 4},  {BMF_1BPP, 33, 8},  {BMF_4BPP, 8, 4},    {BMF_4BPP, 9, 8},
      {BMF_8BPP, 5, 8},   {BMF_16BPP, 3, 8},  {BMF_24BPP, 3, 12}, {BMF_24BPP, 5, 16},  {BMF_32BPP, 3, 12},
      {BMF_4RLE, 8, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BitmapRowBytes(c.format, c.width), c.bytes) << c.format << " " << c.width;
}

TEST_F(ScratchSurfacesTest, TemporarySurfacesAreLockedTopDownBitmapsOfTheirFormat) {
  StartDevice();
  SURFOBJ* surface = CreateTemporarySurface(pdev(), 9, 3, BMF_4BPP, nullptr);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->iType, STYPE_BITMAP);
  EXPECT_EQ(surface->iBitmapFormat, BMF_4BPP);
  EXPECT_EQ(surface->sizlBitmap.cx, 9);
  EXPECT_EQ(surface->sizlBitmap.cy, 3);
  EXPECT_EQ(surface->lDelta, 8);
  EXPECT_EQ(surface->pvScan0, surface->pvBits);
  const HSURF handle = surface->hsurf;
  ReleaseTemporarySurface(surface);
  EXPECT_EQ(EngLockSurface(handle), nullptr) << "the surface must be deleted";
  EXPECT_EQ(CreateTemporarySurface(pdev(), 0, 3, BMF_4BPP, nullptr), nullptr);
  ReleaseTemporarySurface(nullptr);
}

TEST_F(ScratchSurfacesTest, SourcePalettesFillTheSlotThatWasNotSentLast) {
  StartDevice();
  struct Case {
    ULONG format;
    bool translated;
    bool usable;
    std::uint32_t count;
  };
  const Case cases[] = {
      {BMF_24BPP, false, true, kDirectColourPalette},
      {BMF_16BPP, false, false, 0},
      {BMF_32BPP, false, false, 0},
      {BMF_4BPP, false, true, 8},
      {BMF_1BPP, false, true, 2},
      {BMF_8BPP, false, false, 0},
      {BMF_1BPP, true, true, 2},
  };
  for (const Case& c : cases) {
    for (std::uint32_t current : {0u, 1u}) {
      pdev()->PaletteSelect = current;
      RasterPalette& next = current == 0 ? pdev()->PaletteB : pdev()->PaletteA;
      RasterPalette& sent = current == 0 ? pdev()->PaletteA : pdev()->PaletteB;
      next.Count = 77;
      sent.Count = 5;
      EngineBitmap source(4, 4, c.format);
      // A two-colour translation: red background, blue foreground.
      PatternBrush translated(target(), source.handle(), kDeviceRed, kDeviceBlue, HS_DDI_MAX);
      XLATEOBJ* translation = c.translated ? winplat::gdi::brush_of(translated.obj())->xlate : nullptr;
      EXPECT_EQ(PrepareSourcePalette(pdev(), source.so(), translation), c.usable) << c.format;
      EXPECT_EQ(next.Count, c.count) << c.format;
      EXPECT_EQ(sent.Count, 5u) << "the palette sent last stays";
      if (c.format == BMF_4BPP) {
        // The eight colours as red, green, blue: black, blue, green, cyan, red, ...
        EXPECT_EQ(next.Entries[1][2], 255);
        EXPECT_EQ(next.Entries[4][0], 255);
        EXPECT_EQ(next.Entries[4][2], 0);
      }
      if (c.translated) {
        EXPECT_EQ(next.Entries[0][0], 255);  // red
        EXPECT_EQ(next.Entries[0][2], 0);
        EXPECT_EQ(next.Entries[1][2], 255);  // blue
      }
    }
  }
  SURFOBJ device_surface = *target();
  device_surface.iType = STYPE_DEVICE;
  EXPECT_FALSE(PrepareSourcePalette(pdev(), &device_surface, nullptr));
}

}  // namespace
