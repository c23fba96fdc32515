// The fill writer: solid fills, hatches with their background, raster fill patterns with their
// definitions per page and slot, and the edge of stroked shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fill_device.h"
#include "fills/fills.h"
#include "fills/realized_brush.h"
#include "flow/document_flow.h"
#include "output/output_stream.h"

namespace {

using namespace fills_testing;
using Commands = std::vector<std::string>;

constexpr std::uint32_t kPatternCopy = 0xF0F0;

class FillPolygonTest : public FillDeviceTest {
 protected:
  // Hatch lines and edges of one pixel, so that no pen width is written in between.
  void StartHatchDevice(std::uint32_t resolution) {
    StartDevice(resolution, true);
    pdev()->DefinitionBlock.MFlags |= kModelHatchSurfaces;
    ASSERT_TRUE(CreateHatchSurfaces(pdev(), 6, hatches_));
    pdev()->LineAttributes.ThinLineWidth = 1.0f;
    pdev()->LineAttributes.CurrentPenWidth = 1.0f;
    pdev()->HasColourAdjustment = 0;
  }
  HSURF hatch(ULONG index) const { return hatches_[index]; }

  Commands Fill(BRUSHOBJ* fill, std::uint32_t rop, std::uint32_t path_mode, const SIZEL* rectangle = nullptr,
                BRUSHOBJ* stroke = nullptr) {
    const POINTL origin{0, 0};
    EXPECT_EQ(FillPolygon(pdev(), &origin, fill, stroke, rop, nullptr, nullptr, rectangle, path_mode), 1);
    return TakeCommands();
  }

 private:
  HSURF hatches_[6] = {};
};

// "RF" with the slot, the size and the pen of each pixel.
std::string RasterPattern(int slot, int width, int height, const std::vector<int>& pens) {
  std::string text = "RF" + std::to_string(slot) + "," + std::to_string(width) + "," + std::to_string(height);
  for (int pen : pens) text += "," + std::to_string(pen);
  return text;
}

std::vector<int> SinglePen(int pen) { return std::vector<int>(64, pen); }

bool Holds(const Commands& commands, const std::string& command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

TEST_F(FillPolygonTest, AHatchOnABackgroundFillsTheBackgroundFirstThenTheLinesTransparently) {
  StartHatchDevice(300);
  PatternBrush brush(target(), hatch(HS_BDIAGONAL), kDeviceGrey, kDeviceBlack, HS_BDIAGONAL);
  // The background solid with a grey pen, then the black lines at spacing 20 (300 dpi).
  EXPECT_EQ(Fill(brush.obj(), kPatternCopy, kPathFill),
            (Commands{"MC1,240", "PC1,128,128,128", "SP1", "FT", "FP", "PC2,0,0,0", "SP2", "LT", "FT3,20,45", "TR1",
                      "FP", "TR0"}));
  // Again: only what the state does not already hold.
  EXPECT_EQ(Fill(brush.obj(), kPatternCopy, kPathFill),
            (Commands{"SP1", "FT", "FP", "SP2", "FT3,20,45", "TR1", "FP", "TR0"}));
}

TEST_F(FillPolygonTest, HatchTypesAndSpacingFollowTheStyleAndTheResolution) {
  struct Case {
    std::uint32_t resolution;
    ULONG style;
    std::string fill_type;
  };
  const Case cases[] = {
      {300, HS_HORIZONTAL, "FT3,20,0"}, {300, HS_VERTICAL, "FT3,20,90"}, {300, HS_FDIAGONAL, "FT3,20,135"},
      {600, HS_BDIAGONAL, "FT3,40,45"}, {600, HS_CROSS, "FT4,40,0"},     {600, HS_DIAGCROSS, "FT4,40,45"},
  };
  for (const Case& c : cases) {
    StartHatchDevice(c.resolution);
    PatternBrush brush(target(), hatch(c.style), kDeviceWhite, kDeviceBlue, c.style);
    // The background operation leaves the destination: no background fill.
    EXPECT_EQ(Fill(brush.obj(), 0xAAF0, kPathFill | kPathWinding),
              (Commands{"MC1,240", "PC1,0,0,255", "SP1", "LT", c.fill_type, "TR1", "FP1", "TR0"}))
        << c.resolution << " dpi, style " << c.style;
  }
}

TEST_F(FillPolygonTest, AHatchedRectangleUsesTheRectangleOnceAndThePolygonBufferAfterwards) {
  StartHatchDevice(300);
  PatternBrush brush(target(), hatch(HS_CROSS), kDeviceGrey, kDeviceBlack, HS_CROSS);
  SolidBrush edge(kDeviceBlack);
  const SIZEL size{100, 50};
  EXPECT_EQ(Fill(brush.obj(), kPatternCopy, kPathFill | kPathStroke, &size, edge.obj()),
            (Commands{"MC1,240", "PC1,128,128,128", "SP1", "FT", "RR100,50", "PC2,0,0,0", "SP2", "LT", "FT4,20,0",
                      "TR1", "FP", "TR0", "EP"}));
}

TEST_F(FillPolygonTest, WhiteHatchLinesOnAColouredBackgroundBecomeARasterPattern) {
  StartHatchDevice(300);
  PatternBrush brush(target(), hatch(HS_HORIZONTAL), kDeviceRed, kDeviceWhite, HS_HORIZONTAL);
  std::vector<int> pens;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) pens.push_back(y >= 8 && y <= 10 ? 2 : 1);
  }
  EXPECT_EQ(Fill(brush.obj(), kPatternCopy, kPathFill),
            (Commands{"MC1,240", "PC1,255,0,0", "PC2,255,255,255", RasterPattern(1, 8, 16, pens), "FT11,1", "FP"}));
}

TEST_F(FillPolygonTest, AHatchWhoseMergeTheEdgeCannotTakeBecomesARasterPattern) {
  StartHatchDevice(300);
  PatternBrush brush(target(), hatch(HS_HORIZONTAL), kDeviceGrey, kDeviceBlack, HS_HORIZONTAL);
  std::vector<int> pens;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) pens.push_back(y >= 8 && y <= 10 ? 2 : 1);
  }
  // Pattern XOR destination: no stroke with fill can give it.
  EXPECT_EQ(Fill(brush.obj(), 0x5A5A, kPathFill),
            (Commands{"MC1,90", "PC1,128,128,128", "PC2,0,0,0", RasterPattern(1, 8, 16, pens), "FT11,1", "FP"}));
}

TEST_F(FillPolygonTest, SolidFillsSelectThePenOfTheColourAndTheSolidFillType) {
  struct Case {
    std::uint32_t rop;
    std::uint32_t path_mode;
    bool rectangle;
    Commands expected;
  };
  const Case cases[] = {
      {kPatternCopy, kPathFill, false, {"MC1,240", "PC1,255,0,0", "SP1", "FT", "FP"}},
      {kPatternCopy, kPathFill | kPathWinding, false, {"MC1,240", "PC1,255,0,0", "SP1", "FT", "FP1"}},
      {0xCCCC, kPathFill, true, {"MC0", "PC1,255,0,0", "SP1", "FT", "RR100,50"}},
      {0x8888, kPathFill | kPathStroke, true, {"MC1,136", "PC1,255,0,0", "SP1", "FT", "RR100,50", "EP"}},
      {kPatternCopy, kPathStroke, true, {"PC1,255,0,0", "SP1", "MC1,240", "ER100,50"}},
  };
  for (const Case& c : cases) {
    StartDevice();
    pdev()->LineAttributes.CurrentPenWidth = 1.0f;
    pdev()->LineAttributes.LineTypeState = 0;
    pdev()->HasColourAdjustment = 0;
    SolidBrush red(kDeviceRed);
    const SIZEL size{100, 50};
    EXPECT_EQ(Fill(red.obj(), c.rop, c.path_mode, c.rectangle ? &size : nullptr, red.obj()), c.expected)
        << std::hex << c.rop << " mode " << c.path_mode;
  }
}

TEST_F(FillPolygonTest, WithoutABrushTheFillIsWhiteOrBlackByTheRasterOperations) {
  struct Case {
    std::uint32_t rop;
    std::string pen;
  };
  const Case cases[] = {{kPatternCopy, "PC1,255,255,255"}, {0x00F0, "PC1,0,0,0"}};
  for (const Case& c : cases) {
    StartDevice();
    pdev()->HasColourAdjustment = 0;
    EXPECT_EQ(Fill(nullptr, c.rop, kPathFill), (Commands{"MC1,240", c.pen, "SP1", "FT", "FP"})) << std::hex << c.rop;
  }
}

TEST_F(FillPolygonTest, BlackAndWhitePagesInkSolidPatternCopiesAndGreyOtherOperations) {
  struct Case {
    std::uint32_t rop;
    std::uint32_t path_mode;
    std::string pen;
  };
  const Case cases[] = {
      {kPatternCopy, kPathFill, "PC1,0,0,0"},                      // not forced grey: ink
      {0xCCCC, kPathFill, "PC1,180,180,180"},                      // other operations force grey
      {kPatternCopy, kPathFill | kPathStroke, "PC1,180,180,180"},  // so does an edge
  };
  for (const Case& c : cases) {
    StartDevice(600, false);
    pdev()->DevMode.Color = 2;
    pdev()->HasColourAdjustment = 0;
    pdev()->LineAttributes.CurrentPenWidth = 1.0f;
    pdev()->LineAttributes.LineTypeState = 0;
    SolidBrush light(0xB4B4B4);
    const Commands commands = Fill(light.obj(), c.rop, c.path_mode, nullptr, light.obj());
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[1], c.pen) << std::hex << c.rop;
  }
}

TEST_F(FillPolygonTest, APatternIsDefinedOncePerPageAndSelectedByItsSlot) {
  StartDevice();
  pdev()->HasColourAdjustment = 0;
  const std::uint32_t colours[] = {kDeviceRed, kDeviceGreen, kDeviceBlue};
  PatternBrush brush(target(), 8, 8, [&](LONG x, LONG y) { return colours[(x + y) % 3]; });
  std::vector<int> pens;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) pens.push_back((x + y) % 3 + 1);
  }
  const Commands first_fill{"MC1,240",      "PC1,255,0,0", "PC2,0,255,0", "PC3,0,0,255",
                            RasterPattern(1, 8, 8, pens), "FT11,1",      "FP"};
  EXPECT_EQ(Fill(brush.obj(), kPatternCopy, kPathFill), first_fill);
  EXPECT_EQ(Fill(brush.obj(), kPatternCopy, kPathFill), Commands{"FP"});
  SolidBrush red(kDeviceRed);
  EXPECT_EQ(Fill(red.obj(), kPatternCopy, kPathFill), (Commands{"SP1", "FT", "FP"}));
  EXPECT_EQ(Fill(brush.obj(), kPatternCopy, kPathFill), (Commands{"FT11,1", "FP"}));

  // The next page knows no pattern and no pen: the pattern is defined again.
  ResetPageState(pdev());
  ASSERT_EQ(InitPenPalette(pdev()), 1);
  TakeOutput();
  EXPECT_EQ(Fill(brush.obj(), kPatternCopy, kPathFill), first_fill);
}

TEST_F(FillPolygonTest, TheNinthPatternOfAPageRedefinesTheLeastRecentlyUsedSlot) {
  StartDevice();
  pdev()->HasColourAdjustment = 0;
  std::vector<std::unique_ptr<PatternBrush>> brushes;
  for (int n = 0; n < 9; ++n) {
    const std::uint32_t colour = 0x000010u * static_cast<std::uint32_t>(n + 1);
    brushes.push_back(std::make_unique<PatternBrush>(target(), 8, 8, [colour](LONG, LONG) { return colour; }));
  }
  for (int n = 0; n < 8; ++n) {
    EXPECT_TRUE(Holds(Fill(brushes[n]->obj(), kPatternCopy, kPathFill), RasterPattern(n + 1, 8, 8, SinglePen(n + 1))))
        << "pattern " << n;
  }
  const Commands ninth = Fill(brushes[8]->obj(), kPatternCopy, kPathFill);
  EXPECT_TRUE(Holds(ninth, RasterPattern(1, 8, 8, SinglePen(9))));
  EXPECT_TRUE(Holds(ninth, "FT11,1"));
  // The first pattern lost slot 1 and takes the oldest slot now, slot 2.
  const Commands first_again = Fill(brushes[0]->obj(), kPatternCopy, kPathFill);
  EXPECT_TRUE(Holds(first_again, RasterPattern(2, 8, 8, SinglePen(1))));
  EXPECT_TRUE(Holds(first_again, "FT11,2"));
}

TEST_F(FillPolygonTest, ABrushOfAnEarlierPageNeverDrawsTheSlotOfANewerBrush) {
  StartDevice();
  pdev()->HasColourAdjustment = 0;
  PatternBrush earlier(target(), 8, 8, [](LONG, LONG) { return kDeviceRed; });
  Fill(earlier.obj(), kPatternCopy, kPathFill);
  ResetPageState(pdev());
  ASSERT_EQ(InitPenPalette(pdev()), 1);
  TakeOutput();
  PatternBrush newer(target(), 8, 8, [](LONG, LONG) { return kDeviceBlue; });
  EXPECT_TRUE(Holds(Fill(newer.obj(), kPatternCopy, kPathFill), RasterPattern(1, 8, 8, SinglePen(1))));
  EXPECT_EQ(Fill(earlier.obj(), kPatternCopy, kPathFill),
            (Commands{"PC2,255,0,0", RasterPattern(2, 8, 8, SinglePen(2)), "FT11,2", "FP"}));
}

TEST_F(FillPolygonTest, APatternThatCannotBeDrawnFillsSolidWithoutClaimingASlot) {
  StartDevice();
  PatternBrush odd(target(), 12, 12, [](LONG, LONG) { return kDeviceRed; });
  ASSERT_NE(odd.Realized(), nullptr);
  EXPECT_EQ(DefineFillPattern(pdev(), odd.Realized()), 0);
  EXPECT_EQ(TakeCommands(), Commands{"FT"});
  EXPECT_EQ(LookupPatternCache(pdev(), 0x7777), -1) << "slot 1 must still be the next free one";
}

TEST_F(FillPolygonTest, ABrushTheEngineCannotRealizeWritesNothing) {
  StartDevice();
  winplat::gdi::Brush unrealizable;
  unrealizable.obj.iSolidColor = 0xFFFFFFFFu;
  SolidBrush edge(kDeviceBlack);
  const POINTL origin{0, 0};
  EXPECT_EQ(FillPolygon(pdev(), &origin, &unrealizable.obj, edge.obj(), kPatternCopy, nullptr, nullptr, nullptr,
                        kPathFill | kPathStroke),
            0);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(FillPolygonTest, AnOpenEncodedPolylineIsClosedBeforeTheFill) {
  StartDevice();
  pdev()->HasColourAdjustment = 0;
  BeginEncodedPolyline(pdev());
  SolidBrush red(kDeviceRed);
  const POINTL origin{0, 0};
  FillPolygon(pdev(), &origin, red.obj(), nullptr, kPatternCopy, nullptr, nullptr, nullptr, kPathFill);
  EXPECT_EQ(TakeCommands(), (Commands{"PE", "MC1,240", "PC1,255,0,0", "SP1", "FT", "FP"}));
  EXPECT_EQ(pdev()->SegmentMode, 0);
}

TEST_F(FillPolygonTest, TheBrushOriginIsKeptWithoutWritingAnything) {
  StartDevice();
  const POINTL origin{7, 9};
  SetBrushOrigin(pdev(), &origin);
  EXPECT_EQ(pdev()->BrushOrigin.x, 7);
  EXPECT_EQ(pdev()->BrushOrigin.y, 9);
  SetBrushOrigin(pdev(), nullptr);
  EXPECT_EQ(pdev()->BrushOrigin.x, 0);
  EXPECT_EQ(pdev()->BrushOrigin.y, 0);
  EXPECT_EQ(TakeOutput(), "");
}

}  // namespace
