// Which glyph form the driver asks for: the font's technology first, then the definition's text mode, then
// the size of the text against 11 mm.

#include <gtest/gtest.h>

#include "text_device.h"

namespace {

using text_testing::Font;
using text_testing::Metrics;
using text_testing::OpenFont;

class GlyphModeTest : public text_testing::TextDeviceTest {
 protected:
  ULONG ModeOf(FONTOBJ* font) { return DrvGetGlyphMode(reinterpret_cast<DHPDEV>(pdev()), font); }
  // The font's average character width maps to `pixels` device pixels.
  static void SetAverageWidth(Font& font, FWORD pixels) {
    Metrics(font).fwdAveCharWidth = pixels;
    font.notional_to_device.m = XFORML{1, 0, 0, -1, 0, 0};
  }
  // A transform that cannot map the width (the result leaves the 32-bit range).
  static void BreakTransform(Font& font) { font.notional_to_device.m = XFORML{1e12f, 0, 0, -1, 0, 0}; }
};

TEST_F(GlyphModeTest, TechnologyAndTextModeDecideBeforeTheSize) {
  struct Case {
    ULONG info_set;
    ULONG info_clear;
    std::uint8_t text_mode;
    FWORD average_width;
    ULONG expected;
  };
  const Case cases[] = {
      {0, 0, 0, 100, FO_GLYPHBITS},                                           // small text by size
      {0, 0, 0, 1000, FO_PATHOBJ},                                            // large text by size
      {FM_INFO_TECH_BITMAP, 0, 1, 1000, FO_GLYPHBITS},                        // bitmap fonts stay bitmaps
      {FM_INFO_TECH_STROKE, 0, 2, 100, FO_PATHOBJ},                           // stroke fonts whatever TextMode says
      {0, FM_INFO_RETURNS_BITMAPS, 2, 100, FO_PATHOBJ},                       // no bitmaps to be had
      {0, 0, 1, 100, FO_PATHOBJ},                                             // TextMode 1: outlines
      {0, 0, 2, 1182, FO_GLYPHBITS},                                          // TextMode 2: a 50 mm font as bitmaps
      {FM_INFO_TECH_BITMAP | FM_INFO_TECH_STROKE, 0, 0, 1000, FO_GLYPHBITS},  // bitmap technology first
  };
  for (const Case& c : cases) {
    auto font = OpenFont(40);
    ASSERT_NE(font, nullptr);
    Metrics(*font).flInfo = (Metrics(*font).flInfo | c.info_set) & ~c.info_clear;
    SetAverageWidth(*font, c.average_width);
    pdev()->Definition->TextMode = c.text_mode;
    EXPECT_EQ(ModeOf(&font->obj), c.expected) << "info +" << std::hex << c.info_set << " -" << c.info_clear << std::dec
                                              << " mode " << int{c.text_mode} << " width " << c.average_width;
  }
}

TEST_F(GlyphModeTest, ElevenMillimetresAreTheLimitOfBitmaps) {
  struct Case {
    std::uint32_t resolution;
    FWORD average_width;
    ULONG expected;
  };
  const Case cases[] = {
      {600, 259, FO_GLYPHBITS}, {600, 260, FO_PATHOBJ},  // (600 * 110 + 127) / 254 = 260
      {300, 129, FO_GLYPHBITS}, {300, 130, FO_PATHOBJ},  // 130
      {720, 311, FO_GLYPHBITS}, {720, 312, FO_PATHOBJ},  // 312
  };
  pdev()->Definition->TextMode = 0;
  for (const Case& c : cases) {
    auto font = OpenFont(40);
    ASSERT_NE(font, nullptr);
    SetAverageWidth(*font, c.average_width);
    pdev()->Resolution = c.resolution;
    EXPECT_EQ(ModeOf(&font->obj), c.expected) << c.resolution << " dpi, width " << c.average_width;
  }
}

TEST_F(GlyphModeTest, WithoutATransformTheWidestGlyphIsMeasured) {
  struct Case {
    ULONG widest;
    LONG logical_resolution;
    ULONG expected;
  };
  // At 600 dpi the widest glyph must stay below 510 device pixels (85 % of an inch).
  const Case cases[] = {
      {509, 600, FO_GLYPHBITS}, {510, 600, FO_PATHOBJ}, {254, 300, FO_GLYPHBITS},  // 508 device pixels
      {255, 300, FO_PATHOBJ},                                                      // 510
      {100, 0, FO_PATHOBJ},  // no resolution to place the width by
  };
  pdev()->Definition->TextMode = 0;
  for (const Case& c : cases) {
    auto font = OpenFont(40);
    ASSERT_NE(font, nullptr);
    BreakTransform(*font);
    font->obj.cxMax = c.widest;
    font->obj.sizLogResPpi = SIZE{c.logical_resolution, c.logical_resolution};
    EXPECT_EQ(ModeOf(&font->obj), c.expected) << c.widest << " at " << c.logical_resolution;
  }
}

TEST_F(GlyphModeTest, AFontWithoutMetricsGetsOutlines) {
  // A font object of no engine font (the engine reads a record's tag behind the object).
  struct {
    FONTOBJ obj;
    std::uint64_t no_tag;
  } foreign{};
  foreign.obj.cxMax = 10;
  foreign.obj.sizLogResPpi = SIZE{600, 600};
  pdev()->Definition->TextMode = 2;
  EXPECT_EQ(ModeOf(&foreign.obj), FO_PATHOBJ);
}

TEST_F(GlyphModeTest, RasterModeAlwaysTakesBitmaps) {
  auto font = OpenFont(40);
  ASSERT_NE(font, nullptr);
  Metrics(*font).flInfo |= FM_INFO_TECH_STROKE;
  pdev()->Definition->TextMode = 1;
  pdev()->DevMode.OutputMode = 1;
  EXPECT_EQ(ModeOf(&font->obj), FO_GLYPHBITS);
}

TEST_F(GlyphModeTest, AForeignDeviceHandleLeavesTheGlyphsToTheEngine) {
  auto font = OpenFont(40);
  ASSERT_NE(font, nullptr);
  pdev()->Definition->TextMode = 1;
  PDEV stranger{};
  EXPECT_EQ(DrvGetGlyphMode(reinterpret_cast<DHPDEV>(&stranger), &font->obj), FO_GLYPHBITS);
  EXPECT_EQ(DrvGetGlyphMode(nullptr, &font->obj), FO_GLYPHBITS);
  EXPECT_EQ(DrvGetGlyphMode(reinterpret_cast<DHPDEV>(pdev()), nullptr), FO_GLYPHBITS);
}

}  // namespace
