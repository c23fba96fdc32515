// Realized brushes: hatches, pattern brushes converted for raster output and packed as 24-bit rows, the
// colour budget of vector patterns, and pattern ids.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/winerror.h"
#include "fill_device.h"
#include "fills/brush_pattern.h"
#include "fills/fills.h"
#include "fills/realized_brush.h"
#include "flow/document_flow.h"

namespace {

using namespace fills_testing;

class BrushRealizationTest : public FillDeviceTest {};

std::uint32_t Pattern24Pixel(const RealizedBrush& brush, int x, int y) {
  const std::uint8_t* pixel = brush.Pattern24 + 3 * (y * brush.PatternWidth + x);
  return pixel[0] | pixel[1] << 8 | pixel[2] << 16;
}

bool HatchBit(HSURF hatch, int x, int y) {
  SURFOBJ* so = EngLockSurface(hatch);
  const auto* row = static_cast<const std::uint8_t*>(so->pvScan0) + y * so->lDelta;
  const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
  EngUnlockSurface(so);
  return set;
}

TEST(AlignPatternSize, EachSideBecomesItsLeastCommonMultipleWithFour) {
  const LONG cases[][2] = {{1, 4}, {2, 4}, {3, 12}, {4, 4}, {6, 12}, {8, 8}, {10, 20}, {12, 12}, {7, 28}, {0, 0}};
  for (const auto& c : cases) {
    SIZEL size{c[0], 8};
    AlignPatternSize(&size);
    EXPECT_EQ(size.cx, c[1]) << c[0];
    EXPECT_EQ(size.cy, 8);
    SIZEL turned{8, c[0]};
    AlignPatternSize(&turned);
    EXPECT_EQ(turned.cy, c[1]) << c[0];
  }
}

TEST_F(BrushRealizationTest, HatchesKeepTheirStyleSpacingColoursAndTheirPatternAsRows) {
  struct Case {
    std::uint32_t resolution;
    ULONG hatch;
    std::int32_t spacing;
  };
  const Case cases[] = {{300, 3, 20}, {300, 0, 20}, {600, 5, 40}, {600, 1, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.resolution) + " dpi, hatch " + std::to_string(c.hatch));
    StartDevice(c.resolution, true);
    pdev()->DefinitionBlock.MFlags |= kModelHatchSurfaces;
    HSURF hatches[6] = {};
    ASSERT_TRUE(CreateHatchSurfaces(pdev(), 6, hatches));
    PatternBrush brush(target(), hatches[c.hatch], kDeviceGrey, kDeviceRed, c.hatch);
    std::uint32_t colour = 0;
    RealizedBrush* realized = nullptr;
    EXPECT_EQ(GetBrushColour(pdev(), brush.obj(), &colour, &realized, 0xF0F0), 1);
    ASSERT_NE(realized, nullptr);
    EXPECT_EQ(realized, brush.obj()->pvRbrush);
    EXPECT_EQ(colour, kDeviceRed);
    EXPECT_EQ(realized->HatchStyle, c.hatch);
    EXPECT_EQ(realized->HatchSpacing, c.spacing);
    EXPECT_EQ(realized->ForeColour, kDeviceRed);
    EXPECT_EQ(realized->BackColour, kDeviceGrey);
    EXPECT_EQ(realized->PatternKind, kPatternDrawable);
    ASSERT_NE(realized->Pattern24, nullptr);
    SURFOBJ* so = EngLockSurface(hatches[c.hatch]);
    const SIZEL size = so->sizlBitmap;
    EngUnlockSurface(so);
    ASSERT_EQ(realized->PatternWidth, size.cx);
    ASSERT_EQ(realized->PatternHeight, size.cy);
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        ASSERT_EQ(Pattern24Pixel(*realized, x, y), HatchBit(hatches[c.hatch], x, y) ? kDeviceRed : kDeviceGrey)
            << x << "," << y;
      }
    }
  }
}

TEST_F(BrushRealizationTest, SmallPatternsKeepTheirRowsAndTheConversionForRasterOutput) {
  const std::uint32_t colours[] = {kDeviceRed, kDeviceGreen, kDeviceBlue};
  auto colour_at = [&](LONG x, LONG y) { return colours[(x + 2 * y) % 3]; };
  for (bool colour_page : {true, false}) {
    StartDevice(600, colour_page);
    PatternBrush brush(target(), 8, 8, colour_at);
    RealizedBrush* realized = brush.Realized();
    ASSERT_NE(realized, nullptr);
    EXPECT_EQ(realized->HatchStyle, HS_DDI_MAX);
    EXPECT_EQ(realized->PatternKind, kPatternDrawable);
    ASSERT_NE(realized->Pattern24, nullptr);
    EXPECT_EQ(realized->PatternWidth, 8);
    EXPECT_EQ(realized->PatternHeight, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) EXPECT_EQ(Pattern24Pixel(*realized, x, y), colour_at(x, y)) << x << "," << y;
    }
    // The raster working format of the page: four bits in colour, one in grey; a 24-bit pattern is
    // converted at its own size.
    EXPECT_EQ(realized->ConvertedFormat, colour_page ? BMF_4BPP : BMF_1BPP);
    EXPECT_EQ(realized->ConvertedSize.cx, 8);
    EXPECT_EQ(realized->ConvertedSize.cy, 8);
    EXPECT_EQ(realized->ConvertedStride, 4);
    // Red halftoned to four bits is the primary red (index bit 0) in the first pixel's high nibble.
    if (colour_page) {
      EXPECT_EQ(ConvertedBits(realized)[0] >> 4, 1);
    }
  }
}

TEST_F(BrushRealizationTest, PatternsWhosePaletteCannotBeSentAreConvertedAtAWidenedSize) {
  StartDevice();
  EngineBitmap pattern(6, 10, BMF_8BPP);  // eight bits without a translation: no palette to send
  for (LONG y = 0; y < 10; ++y) {
    for (LONG x = 0; x < 6; ++x) pattern.Set(x, y, static_cast<std::uint8_t>(x * 40));
  }
  winplat::gdi::Brush brush;
  brush.obj.iSolidColor = 0xFFFFFFFFu;
  ASSERT_TRUE(DrvRealizeBrush(&brush.obj, target(), pattern.so(), nullptr, nullptr, HS_DDI_MAX));
  auto* realized = static_cast<RealizedBrush*>(brush.obj.pvRbrush);
  ASSERT_NE(realized, nullptr);
  EXPECT_EQ(realized->ConvertedSize.cx, 12);
  EXPECT_EQ(realized->ConvertedSize.cy, 20);
  EXPECT_EQ(realized->ConvertedStride, 8);
  EXPECT_EQ(realized->PatternKind, kPatternNotDrawable);
  EXPECT_EQ(realized->Pattern24, nullptr);
  // The widened area repeats the pattern: column 6 is column 0 again, row 10 is row 0.
  auto nibble = [&](int x, int y) { return (ConvertedBits(realized)[y * 8 + x / 2] >> (x % 2 ? 0 : 4)) & 0xF; };
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(nibble(x + 6, y), nibble(x, y)) << x << "," << y;
      EXPECT_EQ(nibble(x, y + 10), nibble(x, y)) << x << "," << y;
    }
  }
}

TEST_F(BrushRealizationTest, PatternsOfOtherSizesCannotBeDrawnAsVectorFills) {
  StartDevice();
  struct Case {
    LONG width, height;
    int answer;
  };
  const Case cases[] = {{12, 12, -1}, {8, 12, -1}, {16, 64, 1}, {64, 8, 1}, {4, 4, -1}, {128, 8, -1}};
  for (const Case& c : cases) {
    PatternBrush brush(target(), c.width, c.height, [](LONG, LONG) { return kDeviceBlue; });
    std::uint32_t colour = 1;
    RealizedBrush* realized = nullptr;
    EXPECT_EQ(GetBrushColour(pdev(), brush.obj(), &colour, &realized, 0xF0F0), c.answer) << c.width << "x" << c.height;
    ASSERT_NE(realized, nullptr);
    EXPECT_EQ(realized->Pattern24 != nullptr, c.answer == 1);
    EXPECT_EQ(realized->PatternKind, c.answer == 1 ? kPatternDrawable : kPatternNotDrawable);
    EXPECT_EQ(realized->PatternWidth, c.answer == 1 ? c.width : 0);
  }
}

TEST_F(BrushRealizationTest, ColourPatternsMayUseAtMostTheColoursOfOnePagesPens) {
  struct Case {
    bool colour_page;
    int distinct;   // colours 0..distinct-1 in pixel order, the rest repeat colour 0
    bool last_new;  // the last new colour is the last pixel
    int answer;
  };
  const Case cases[] = {
      {true, 300, false, -1}, {false, 300, false, 1},
      {true, 255, true, 1},    // the 255th new colour as the very last pixel still fits
      {true, 255, false, -1},  // a pixel after the 255th new colour is declined
      {true, 254, false, 1},
  };
  for (const Case& c : cases) {
    StartDevice(600, c.colour_page);
    const int pixels = 32 * 32;
    auto colour_at = [&](LONG x, LONG y) -> std::uint32_t {
      const int i = static_cast<int>(y * 32 + x);
      const int index = c.last_new ? (i < c.distinct - 1 ? i : (i == pixels - 1 ? c.distinct - 1 : 0))
                                   : (i < c.distinct ? i : 0);
      return static_cast<std::uint32_t>(index);
    };
    pdev()->HasColourAdjustment = 0;
    PatternBrush brush(target(), 32, 32, colour_at);
    EXPECT_EQ(GetBrushColour(pdev(), brush.obj(), nullptr, nullptr, 0xF0F0), c.answer)
        << c.colour_page << " " << c.distinct << " " << c.last_new;
  }
}

TEST_F(BrushRealizationTest, PatternIdsStayUniqueAcrossPages) {
  StartDevice();
  PatternBrush first(target(), 8, 8, [](LONG, LONG) { return kDeviceRed; });
  ASSERT_NE(first.Realized(), nullptr);
  ResetPageState(pdev());
  PatternBrush second(target(), 8, 8, [](LONG, LONG) { return kDeviceBlue; });
  ASSERT_NE(second.Realized(), nullptr);
  EXPECT_NE(second.Realized()->PatternId, first.Realized()->PatternId);
  EXPECT_EQ(second.Realized()->PatternId, pdev()->PatternIdCounter);
}

TEST_F(BrushRealizationTest, AWrappingIdCounterStartsAgainAtOneWithAnEmptyCache) {
  StartDevice();
  ResetPatternCache(pdev());
  LookupPatternCache(pdev(), 1);
  pdev()->PatternIdCounter = 0xFFFE;
  PatternBrush last(target(), 8, 8, [](LONG, LONG) { return kDeviceRed; });
  ASSERT_NE(last.Realized(), nullptr);
  EXPECT_EQ(last.Realized()->PatternId, 0xFFFF);
  PatternBrush wrapped(target(), 8, 8, [](LONG, LONG) { return kDeviceBlue; });
  ASSERT_NE(wrapped.Realized(), nullptr);
  EXPECT_EQ(wrapped.Realized()->PatternId, 1);
  EXPECT_EQ(pdev()->PatternIdCounter, 1);
  for (const PatternCacheEntry& entry : pdev()->PatternCache) EXPECT_EQ(entry.PatternId, 0);
}

TEST_F(BrushRealizationTest, NothingIsRealizedWithoutADeviceOrAnEnginePattern) {
  StartDevice();
  EngineBitmap pattern(8, 8, BMF_24BPP);
  winplat::gdi::Brush brush;
  brush.obj.iSolidColor = 0xFFFFFFFFu;
  EXPECT_FALSE(DrvRealizeBrush(&brush.obj, target(), nullptr, nullptr, nullptr, HS_DDI_MAX));
  EngineBitmap foreign(4, 4, BMF_24BPP);
  SetLastError(0);
  EXPECT_FALSE(DrvRealizeBrush(&brush.obj, foreign.so(), pattern.so(), nullptr, nullptr, HS_DDI_MAX));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SURFOBJ device_pattern = *pattern.so();
  device_pattern.iType = STYPE_DEVICE;
  EXPECT_FALSE(DrvRealizeBrush(&brush.obj, target(), &device_pattern, nullptr, nullptr, HS_DDI_MAX));
  EXPECT_EQ(brush.obj.pvRbrush, nullptr);
  EXPECT_EQ(pdev()->PatternIdCounter, 0);
}

TEST_F(BrushRealizationTest, BrushColourWithoutABrushFollowsTheRasterOperations) {
  StartDevice();
  struct Case {
    std::uint32_t rop;
    std::uint32_t colour;
  };
  const Case cases[] = {{0xF0F0, kDeviceWhite}, {0x00F0, kDeviceBlack}, {0xF000, kDeviceBlack}, {0xAACC, kDeviceWhite}};
  for (const Case& c : cases) {
    std::uint32_t colour = 5;
    RealizedBrush* realized = reinterpret_cast<RealizedBrush*>(1);
    EXPECT_EQ(GetBrushColour(pdev(), nullptr, &colour, &realized, c.rop), 1);
    EXPECT_EQ(colour, c.colour) << std::hex << c.rop;
    EXPECT_EQ(realized, nullptr);
  }
  SolidBrush red(kDeviceRed);
  std::uint32_t colour = 0;
  EXPECT_EQ(GetBrushColour(pdev(), red.obj(), &colour, nullptr, 0xF0F0), 1);
  EXPECT_EQ(colour, kDeviceRed);
  // A pattern brush the engine cannot realize.
  winplat::gdi::Brush unrealizable;
  unrealizable.obj.iSolidColor = 0xFFFFFFFFu;
  EXPECT_EQ(GetBrushColour(pdev(), &unrealizable.obj, &colour, nullptr, 0xF0F0), 0);
  EXPECT_EQ(colour, 0xFFFFFFFFu);
}

}  // namespace
