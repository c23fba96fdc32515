// The blit and paint entries: raster mode handed back to the engine, vector mode as fills, images scaled by
// the printer or rendered in strips, colour keys and raster operations in steps.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/winerror.h"
#include "bitmaps/tests/bitmap_device.h"
#include "bitmaps/vector_bitmaps.h"
#include "fills/realized_brush.h"

namespace {

using bitmap_testing::BitmapDeviceTest;
using bitmap_testing::Count;
using bitmap_testing::EngineBitmap;
using bitmap_testing::Rgb;
using bitmap_testing::SolidBrush;

// Another position-based colour, made differently from the raster tests. It stands in for pixel
// data in every blit below.
std::uint32_t BlitSourceColour(LONG x, LONG y) {
  return static_cast<std::uint32_t>((x * 41 + y * 3) & 0xFF) << 16 | static_cast<std::uint32_t>((y * 9) & 0xFF) << 8 |
         static_cast<std::uint32_t>((x * 17 + 5) & 0xFF);
}

// Keeps, in output order, only the decoded items that begin with "MC", which are the merge
// controls set for each step.
std::vector<std::string> MergeControls(const motor_testing::PrintData& data) {
  std::vector<std::string> merges;
  for (const std::string& item : data.Sequence()) {
    if (item.rfind("MC", 0) == 0) merges.push_back(item);
  }
  return merges;
}

TEST(BitmapRopSteps, TheTableBreaksOperationsIntoSourceAndPatternSteps) {
  struct Case {
    std::uint32_t rop3;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> steps;  // kind, operation
  };
  // Kind 0 is a source step and kind 1 a pattern step. Both plain copies (0xCC and 0xF0) decode to
  // operation 0xC, and 0x66 and 0x5A decode to operation 6. 0xB8 needs three steps: pattern 6,
  // source 8, pattern 6.
  const Case cases[] = {
      {0xCC, {{0, 0xC}}},
      {0xF0, {{1, 0xC}}},
      {0xB8, {{1, 6}, {0, 8}, {1, 6}}},
      {0x66, {{0, 6}}},
      {0x5A, {{1, 6}}},
  };
  for (const Case& c : cases) {
    // Four steps give room for the longest decoding the table holds.
    RopStep steps[4];
    const int count = DecodeRopSteps(c.rop3, steps);
    ASSERT_EQ(count, static_cast<int>(c.steps.size())) << std::hex << c.rop3;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(steps[i].Kind, c.steps[i].first) << std::hex << c.rop3 << " step " << i;
      EXPECT_EQ(steps[i].Operation, c.steps[i].second) << std::hex << c.rop3 << " step " << i;
    }
  }
  // The table also flags operations that need a scratch bitmap: 0x01 does and 0x47 does not.
  EXPECT_NE(RopStepTable[0x01] & kRopStepNeedsScratch, 0u);
  EXPECT_EQ(RopStepTable[0x47] & kRopStepNeedsScratch, 0u);
}

TEST_F(BitmapDeviceTest, LeavingTheDestinationAloneDrawsNothing) {
  RECTL target{0, 0, 10, 10};
  SolidBrush brush(0x00FF00);
  // 0xAAAA keeps the destination in both halves, so nothing may be written.
  EXPECT_TRUE(DrvBitBlt(page(), nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, brush.obj(), nullptr,
                        0xAAAA));
  EXPECT_TRUE(TakeOutput().empty());
}

TEST_F(BitmapDeviceTest, ASolidPatternCopyIsAVectorFill) {
  RECTL target{10, 20, 60, 40};
  SolidBrush brush(0x0000FF);
  // A pattern copy with a solid brush must come out as an HP-GL/2 rectangle fill, with no raster.
  ASSERT_TRUE(DrvBitBlt(page(), nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, brush.obj(), nullptr,
                        0xF0F0));
  const std::string out = TakeOutput();
  EXPECT_EQ(out.find("\033*r"), std::string::npos) << "no image";
  EXPECT_NE(out.find("RR"), std::string::npos) << out;
}

TEST_F(BitmapDeviceTest, PatternSelectWithASolidBrushIsFillImageFill) {
  EngineBitmap source(16, 8, BMF_24BPP);
  source.Paint(BlitSourceColour);
  RECTL target{30, 30, 46, 38};
  POINTL from{0, 0};
  SolidBrush brush(0x00FF00);
  ASSERT_TRUE(DrvBitBlt(page(), source.so(), nullptr, nullptr, nullptr, &target, &from, nullptr, brush.obj(), nullptr,
                        0xB8B8));
  const motor_testing::PrintData data = TakeDrawing();
  // The pattern steps are vector fills with merge 90 (0x5A) around the source step with merge 136
  // (0x88), following the table's three steps for 0xB8.
  EXPECT_EQ(MergeControls(data), (std::vector<std::string>{"MC1,90", "MC1,136", "MC1,90"}));
  EXPECT_EQ(data.PclCommands("*rT").size(), 1u) << "only the source step is an image";
}

TEST_F(BitmapDeviceTest, PatternSelectWithAPatternBrushIsThreeImages) {
  // A realized brush that cannot be drawn as a vector fill: an 8 x 8 pattern in the scratch format.
  const ULONG format = TemporaryFormat(*pdev());
  const LONG stride = BitmapRowBytes(format, 8);
  // One buffer holds the RealizedBrush followed by 8 rows of stride bytes, which is the tail that
  // ConvertedBits points into.
  std::vector<std::uint8_t> storage(sizeof(RealizedBrush) + static_cast<std::size_t>(stride) * 8);
  auto* realized = reinterpret_cast<RealizedBrush*>(storage.data());
  realized->HatchStyle = kFirstNonHatchStyle;
  realized->PatternKind = kPatternNotDrawable;
  realized->ForeColour = 0x00FF00;
  realized->ConvertedSize = SIZEL{8, 8};
  realized->ConvertedStride = stride;
  realized->ConvertedFormat = static_cast<std::uint16_t>(format);
  std::memset(ConvertedBits(realized), 0x12, static_cast<std::size_t>(stride) * 8);
  BRUSHOBJ brush{};
  // 0xFFFFFFFF in iSolidColor marks a brush that is not solid, so the realized brush in pvRbrush
  // is used.
  brush.iSolidColor = 0xFFFFFFFF;
  brush.pvRbrush = realized;

  EngineBitmap source(16, 8, BMF_24BPP);
  source.Paint(BlitSourceColour);
  RECTL target{30, 30, 46, 38};
  POINTL from{0, 0};
  ASSERT_TRUE(DrvBitBlt(page(), source.so(), nullptr, nullptr, nullptr, &target, &from, nullptr, &brush, nullptr,
                        0xB8B8));
  const motor_testing::PrintData data = TakeDrawing();
  // As images, the pattern steps use merge 102 (0x66) in place of 90. The 8x8 tiles on multiples
  // of 8 cover x 24..48 (3) and y 24..40 (2), which is 6 tiles. Two pattern steps give 12 images,
  // and the source step adds 1, for 13.
  EXPECT_EQ(MergeControls(data), (std::vector<std::string>{"MC1,102", "MC1,136", "MC1,102"}));
  // The pattern's copies are aligned to the brush origin: 3 x 2 tiles cover the target, the source one image.
  EXPECT_EQ(data.PclCommands("*rT").size(), 13u);
}

class BitmapScalingPrinterTest : public BitmapDeviceTest {
 protected:
  void SetUp() override {
    BitmapDeviceTest::SetUp();
    // With the printer scaling bitmaps and a ratio of 1/1, the tests below see when the image is
    // left for the printer to scale.
    pdev()->Definition->MFlags |= kModelPrinterScalesBitmaps;
    pdev()->Definition->BitmapScaleNum = 1;
    pdev()->Definition->BitmapScaleDen = 1;
  }
};

TEST_F(BitmapScalingPrinterTest, AnEnlargementIsSentAtSourceSizeForThePrinterToScale) {
  EngineBitmap source(20, 10, BMF_24BPP);
  source.Paint(BlitSourceColour);
  RECTL target{10, 10, 50, 30};
  RECTL from{0, 0, 20, 10};
  ASSERT_TRUE(DrvStretchBlt(page(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &target, &from, nullptr,
                            COLORONCOLOR));
  const motor_testing::PrintData data = TakeDrawing();
  const std::vector<std::string> sequence = data.Sequence();
  // 40 and 20 pixels at 600 dpi in decipoints.
  EXPECT_EQ(Count(sequence, "ESC*t48H"), 1);
  EXPECT_EQ(Count(sequence, "ESC*t24V"), 1);
  EXPECT_EQ(Count(sequence, "ESC*r3A"), 1);
  // The rows are sent at the source width of 20, not the target's 40.
  EXPECT_EQ(Count(sequence, "ESC*r20S"), 1);
  EngineBitmap reference(20, 10, BMF_24BPP);
  POINTL corner{0, 0};
  ASSERT_TRUE(EngBitBlt(reference.so(), source.so(), nullptr, nullptr, nullptr, &from, &corner, nullptr, nullptr,
                        nullptr, 0xCCCC));
  // The decoded image must equal the unscaled source, because the scaling is left to the printer.
  bitmap_testing::ExpectSamePixels(reference, from, bitmap_testing::Image(data, 1, 20, 10));
}

TEST_F(BitmapScalingPrinterTest, AReductionIsRenderedAtDeviceResolutionAsTheEngineDrawsIt) {
  EngineBitmap source(40, 30, BMF_24BPP);
  source.Paint(BlitSourceColour);
  RECTL target{20, 20, 40, 35};
  RECTL from{0, 0, 40, 30};
  ASSERT_TRUE(DrvStretchBlt(page(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &target, &from, nullptr,
                            HALFTONE));
  const motor_testing::PrintData data = TakeDrawing();
  const std::vector<std::string> sequence = data.Sequence();
  // No destination width is sent, and the rows are 20 wide: the 20x15 target's own size at device
  // resolution.
  EXPECT_EQ(data.PclCommands("*tH").size(), 0u);
  EXPECT_EQ(Count(sequence, "ESC*r20S"), 1);
  // The reference is a page-sized bitmap stretched by the engine into the same target, so the two
  // can be compared at target coordinates.
  EngineBitmap reference(kPageSize, kPageSize, BMF_24BPP);
  RECTL engine_target = target;
  ASSERT_TRUE(EngStretchBlt(reference.so(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &engine_target,
                            &from, nullptr, COLORONCOLOR));
  bitmap_testing::ExpectSamePixels(reference, target, bitmap_testing::Image(data, 1, 20, 15));
}

TEST_F(BitmapScalingPrinterTest, ASourceThroughAMaskWhitensTheSelectedPixelsAndAndsTheSourceIntoThem) {
  struct Case {
    ROP4 rop4;
    bool source_where_mask_set;
  };
  // 0xAACC puts the source where the mask bit is set and keeps the page elsewhere. 0xCCAA does the
  // opposite.
  const Case cases[] = {{0xAACC, true}, {0xCCAA, false}};
  EngineBitmap source(16, 6, BMF_24BPP);
  source.Paint(BlitSourceColour);
  EngineBitmap mask(16, 6, BMF_1BPP);
  // Mask stripes are 3 columns wide and shift by one stripe on each row.
  mask.Paint([](LONG x, LONG y) { return static_cast<std::uint32_t>((x / 3 + y) % 2); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop4);
    RECTL target{8, 8, 24, 14};
    POINTL from{0, 0};
    POINTL mask_point{0, 0};
    ASSERT_TRUE(DrvBitBlt(page(), source.so(), mask.so(), nullptr, nullptr, &target, &from, &mask_point, nullptr,
                          nullptr, c.rop4));
    LeavePclMode(pdev());
    const motor_testing::PrintData data = TakeDrawing();
    // Two images: the whitening with merge 238 (0xEE), then the masked source with merge 136
    // (0x88).
    ASSERT_EQ(MergeControls(data), (std::vector<std::string>{"MC1,238", "MC1,136"}));
    const motor_testing::RgbImage whitening = bitmap_testing::Image(data, 1, 16, 6);
    const motor_testing::RgbImage masked = bitmap_testing::Image(data, 2, 16, 6);
    int wrong = 0;
    for (LONG y = 0; y < 6; ++y) {
      for (LONG x = 0; x < 16; ++x) {
        // For example, at (4,0) the stripe value is 1, so the pixel is selected only in the 0xAACC
        // case.
        const bool selected = ((x / 3 + y) % 2 == 1) == c.source_where_mask_set;
        // D OR white is white where the source goes; D AND white keeps the page elsewhere.
        wrong += whitening.At(x, y) != (selected ? Rgb{255, 255, 255} : Rgb{0, 0, 0}) ? 1 : 0;
        wrong += masked.At(x, y) != (selected ? source.At(x, y) : Rgb{255, 255, 255}) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(BitmapDeviceTest, ATransparentBlitWithoutTheKeyColourIsDrawnOpaque) {
  EngineBitmap source(12, 7, BMF_24BPP);
  source.Paint(BlitSourceColour);
  RECTL target{5, 5, 17, 12};
  RECTL from{0, 0, 12, 7};
  // 0x123456 appears nowhere in this source, so the transparent blit becomes a single plain copy
  // with merge MC0.
  ASSERT_TRUE(DrvTransparentBlt(page(), source.so(), nullptr, nullptr, &target, &from, 0x123456, 0));
  const motor_testing::PrintData data = TakeDrawing();
  EXPECT_EQ(MergeControls(data), std::vector<std::string>{"MC0"});
  EXPECT_EQ(data.PclCommands("*rT").size(), 1u);
  bitmap_testing::ExpectSamePixels(source, from, bitmap_testing::Image(data, 1, 12, 7));
}

TEST_F(BitmapDeviceTest, ATransparentBlitWithTheKeyColourGoesThroughAMask) {
  EngineBitmap source(12, 7, BMF_24BPP);
  // Every pixel with (x+y)%3==0 holds the key colour, so a mask is needed.
  source.Paint([](LONG x, LONG y) { return (x + y) % 3 == 0 ? 0x123456u : BlitSourceColour(x, y); });
  RECTL target{5, 5, 17, 12};
  RECTL from{0, 0, 12, 7};
  ASSERT_TRUE(DrvTransparentBlt(page(), source.so(), nullptr, nullptr, &target, &from, 0x123456, 0));
  const motor_testing::PrintData data = TakeDrawing();
  // The mask whitens what the source covers, the source is then combined with AND.
  EXPECT_EQ(MergeControls(data), (std::vector<std::string>{"MC1,238", "MC1,136"}));
}

TEST_F(BitmapDeviceTest, StripRenderingIsRefusedWhileAnotherRuns) {
  EngineBitmap source(4, 4, BMF_24BPP);
  // While the busy flag is set, strip rendering must fail and write nothing.
  pdev()->Flags |= kBitmapOutputBusy;
  EXPECT_FALSE(RenderBitmapStrips(pdev(), page(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                  RECTL{0, 0, 4, 4}, RECTL{0, 0, 4, 4}, nullptr, 0xCC, COLORONCOLOR));
  pdev()->Flags &= ~kBitmapOutputBusy;
  EXPECT_TRUE(TakeOutput().empty());
}

TEST_F(BitmapDeviceTest, CopyBitsOntoAnotherBitmapIsRefused) {
  EngineBitmap source(4, 4, BMF_24BPP);
  EngineBitmap other(4, 4, BMF_24BPP);
  // This bitmap points at the device but is not the device's page surface, so the copy must fail
  // with ERROR_INVALID_PARAMETER.
  other.so()->dhpdev = reinterpret_cast<DHPDEV>(pdev());
  RECTL target{0, 0, 4, 4};
  POINTL from{0, 0};
  SetLastError(0);
  EXPECT_FALSE(DrvCopyBits(other.so(), source.so(), nullptr, nullptr, &target, &from));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

class BitmapRasterModeTest : public BitmapDeviceTest {
 protected:
  motor_testing::DeviceOptions Options() const override {
    motor_testing::DeviceOptions options;
    // In raster mode the engine draws into the band surface, and the device writes nothing itself.
    options.raster = true;
    return options;
  }
};

TEST_F(BitmapRasterModeTest, ARedPatternCopyPrintsBlackOnABlackAndWhitePage) {
  struct Case {
    std::int16_t colour_setting;
    Rgb expected;
  };
  // The cases pair colour setting 2 with black and setting 1 with the red of the brush.
  const Case cases[] = {{2, Rgb{0, 0, 0}}, {1, Rgb{255, 0, 0}}};
  for (const Case& c : cases) {
    pdev()->DevMode.Color = c.colour_setting;
    SolidBrush brush(0xFF0000);  // red, blue in the low byte
    brush.brush.target = page();  // a brush made for this surface: its colour is in the surface's format
    bitmap_testing::Clip clip({RECTL{2, 2, 6, 6}});
    ASSERT_TRUE(DrvPaint(page(), clip.obj(), brush.obj(), nullptr, 0x0D0D));
    // Reads pixel (3,3) inside the clip: row 3 times lDelta plus 3 bytes per pixel for column 3.
    // The bytes are stored blue first, so they are reversed below.
    const auto* pixel = static_cast<const std::uint8_t*>(page()->pvScan0) + 3 * page()->lDelta + 3 * 3;
    EXPECT_EQ((Rgb{pixel[2], pixel[1], pixel[0]}), c.expected) << c.colour_setting;
    // After the paint, the device's engine call depth must be back to 0.
    EXPECT_EQ(pdev()->EngineCallDepth, 0);
  }
  EXPECT_TRUE(TakeOutput().empty()) << "the engine draws into the band";
}

}  // namespace

namespace {

TEST_F(BitmapDeviceTest, ReadingThePageBackGivesNearWhiteThatTheCopyBackLeavesOut) {
  EngineBitmap readback(8, 8, BMF_24BPP);
  RECTL area{0, 0, 8, 8};
  POINTL corner{4, 4};
  // Reads the page from (4,4) into an 8x8 copy, which leaves a copy-back pending on the device.
  ASSERT_TRUE(DrvCopyBits(readback.so(), page(), nullptr, nullptr, &area, &corner));
  EXPECT_EQ(pdev()->CopyBitsPending, 1);
  // The unprinted page reads back as 0xFF,0xFF,0xFE, not pure white.
  EXPECT_EQ(readback.At(3, 3), (Rgb{0xFF, 0xFF, 0xFE}));
  // The engine drew a red bar into the read-back copy and hands it back: only the bar is printed.
  readback.Paint([](LONG, LONG y) { return y == 2 ? 0xFF0000u : 0xFFFFFEu; });
  RECTL back{4, 4, 12, 12};
  POINTL from{0, 0};
  ASSERT_TRUE(DrvCopyBits(page(), readback.so(), nullptr, nullptr, &back, &from));
  // Copying back clears the pending state. The output is drawn through a mask: 238 (0xEE) then 136
  // (0x88).
  EXPECT_EQ(pdev()->CopyBitsPending, 0);
  const motor_testing::PrintData data = TakeDrawing();
  EXPECT_EQ(MergeControls(data), (std::vector<std::string>{"MC1,238", "MC1,136"})) << "drawn through a mask";
}

TEST_F(BitmapDeviceTest, CopyBitsUsesTheLastRasterOperationOnce) {
  EngineBitmap source(8, 4, BMF_24BPP);
  source.Paint(BlitSourceColour);
  RECTL target{0, 0, 8, 4};
  POINTL from{0, 0};
  // The first copy uses the stored operation 0x66 (merge 102). The device then resets it to 0xCC,
  // so the second copy is a plain MC0.
  pdev()->LastRop = 0x66;
  ASSERT_TRUE(DrvCopyBits(page(), source.so(), nullptr, nullptr, &target, &from));
  target = RECTL{0, 50, 8, 54};
  ASSERT_TRUE(DrvCopyBits(page(), source.so(), nullptr, nullptr, &target, &from));
  EXPECT_EQ(MergeControls(TakeDrawing()), (std::vector<std::string>{"MC1,102", "MC0"}));
  EXPECT_EQ(pdev()->LastRop, 0xCC);
}

TEST_F(BitmapDeviceTest, AComplexClipWhoseOutlineIsLongerIsFilledRectangleByRectangle) {
  // The engine's outline of a region has four points per rectangle: the rectangles are always shorter.
  const std::vector<RECTL> rects = {{10, 10, 30, 20}, {10, 20, 20, 30}, {40, 10, 44, 30}};
  bitmap_testing::Clip clip(rects);
  SolidBrush brush(0x0000FF);
  ASSERT_TRUE(DrvPaint(page(), clip.obj(), brush.obj(), nullptr, 0x0D0D));
  const std::string out = TakeOutput();
  std::size_t rectangles = 0;
  // Counts each "RR", stepping past it by its two characters.
  for (std::size_t at = out.find("RR"); at != std::string::npos; at = out.find("RR", at + 2)) ++rectangles;
  // One fill per rectangle of the region, and no polygon outline.
  EXPECT_EQ(rectangles, clip.clip.rects.size()) << "one per rectangle of the banded region";
  EXPECT_EQ(out.find("IW"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(BitmapDeviceTest, StripsOnTurnedPagesRunAcrossTheEnginesRendering) {
  EngineBitmap source(30, 20, BMF_24BPP);
  source.Paint(BlitSourceColour);
  const RECTL target{40, 30, 55, 40};
  RECTL from{0, 0, 30, 20};
  EngineBitmap reference(kPageSize, kPageSize, BMF_24BPP);
  RECTL engine_target = target;
  ASSERT_TRUE(EngStretchBlt(reference.so(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &engine_target,
                            &from, nullptr, COLORONCOLOR));
  // The reference was drawn once, unturned, and both turn modes are compared with it.
  for (std::uint8_t mode : {std::uint8_t{1}, std::uint8_t{2}}) {
    SCOPED_TRACE(int(mode));
    pdev()->Layout.Turned = 1;
    pdev()->Layout.TurnMode = mode;
    // A fresh copy each pass, so `target` stays as it was set for the comparison, whatever the
    // call does with its pointer.
    RECTL stretch_target = target;
    ASSERT_TRUE(DrvStretchBlt(page(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &stretch_target, &from,
                              nullptr, COLORONCOLOR));
    LeavePclMode(pdev());
    const motor_testing::PrintData data = TakeDrawing();
    const LONG width = target.right - target.left, height = target.bottom - target.top;
    const motor_testing::RgbImage image = bitmap_testing::Image(data, 1, height, width);
    int wrong = 0;
    for (LONG row = 0; row < width; ++row) {
      for (LONG i = 0; i < height; ++i) {
        // The same mapping as for raster pieces. In mode 1, row r is column left+r from the bottom
        // up; in mode 2, it is column right-1-r from the top down.
        const LONG x = mode == 2 ? target.right - 1 - row : target.left + row;
        const LONG y = mode == 2 ? target.top + i : target.bottom - 1 - i;
        wrong += image.At(i, row) != reference.At(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
