// Spans painted with solid, hatch and pattern brushes under the foreground and background mixes.

#include <gtest/gtest.h>

#include "gdi/raster/span_paint.h"
#include "gdi/raster/tests/ascii_bitmap.h"
#include "testing/machine_root_fixture.h"

namespace {

using namespace raster_test;
using winplat::gdi::Brush;
using winplat::gdi::Span;

constexpr ULONG kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;  // COLORREF order
constexpr MIX kCopy = 0x0D0D, kCopyTransparent = 0x0B0D;

class PaintSpansTest : public winplat::testing::MachineRootTest {};

Brush solid(ULONG rgb) {
  Brush brush;
  brush.rgb = rgb;
  return brush;
}

Brush hatch(ULONG style, ULONG rgb, ULONG background) {
  Brush brush;
  brush.obj.iSolidColor = 0xFFFFFFFF;
  brush.rgb = rgb;
  brush.background_rgb = background;
  brush.hatch = style;
  return brush;
}

std::vector<Span> full_rows(LONG width, LONG height) {
  std::vector<Span> spans;
  for (LONG y = 0; y < height; ++y) spans.push_back({y, 0, width});
  return spans;
}

TEST_F(PaintSpansTest, SolidCopyPenFillsOnlyTheSpansInEveryTargetFormat) {
  struct Case {
    ULONG format;
    ULONG rgb;
    Legend legend;
    char before;
    char painted;
  };
  const Legend grey{{{'0', 0}, {'8', 0x80}, {'f', 0xFF}}};
  const Case cases[] = {
      {BMF_1BPP, kWhite, hex_legend(), '0', '1'},
      {BMF_4BPP, kRed, hex_legend(), '0', '1'},  // index bit 0 is red
      {BMF_8BPP, 0x808080, grey, '0', '8'},      // a grey ramp
      {BMF_24BPP, kRed, colour_legend(), '.', 'r'},
  };
  const std::vector<Span> spans = {{1, 1, 5}, {2, 3, 8}, {3, 0, 1}};
  for (const Case& c : cases) {
    for (bool top_down : {true, false}) {
      const std::string blank(8, c.before);
      TestBitmap target(c.format, Rows(4, blank), c.legend, top_down);
      Brush brush = solid(c.rgb);
      ASSERT_TRUE(winplat::gdi::paint_spans(target.so(), spans, brush, nullptr, kCopy));
      auto row = [&](const char* shape) {
        std::string text(shape);
        for (char& ch : text) ch = ch == 'x' ? c.painted : c.before;
        return text;
      };
      EXPECT_EQ(target.rows(c.legend), (Rows{row("--------"), row("-xxxx---"), row("---xxxxx"), row("x-------")}))
          << c.format << " top-down " << top_down;
    }
  }
}

TEST_F(PaintSpansTest, MixesCombineTheBrushWithTheDestination) {
  struct Case {
    MIX mix;
    const char* expected;
  };
  // Index 1 (red) painted over index 5.
  const Case cases[] = {{0x0101, "0000"}, {0x0606, "aaaa"}, {0x0707, "4444"}, {0x0B0B, "5555"},
                        {0x0F0F, "5555"}, {0x0909, "1111"}, {0x1010, "ffff"}, {0x0202, "aaaa"}};
  for (const Case& c : cases) {
    TestBitmap target(BMF_4BPP, {"5555"});
    Brush brush = solid(kRed);
    ASSERT_TRUE(winplat::gdi::paint_spans(target.so(), full_rows(4, 1), brush, nullptr, c.mix));
    EXPECT_EQ(target.rows(), Rows{c.expected}) << std::hex << c.mix;
  }
}

TEST_F(PaintSpansTest, HatchesFollowTheBrushOriginAndTheBackgroundMix) {
  struct Case {
    ULONG style;
    POINTL origin;
    MIX mix;
    Rows expected;
  };
  const Case cases[] = {
      {HS_HORIZONTAL, {0, 1}, kCopyTransparent,
       {"gggggggg", "gggggggg", "gggggggg", "gggggggg", "gggggggg", "rrrrrrrr", "gggggggg", "gggggggg"}},
      {HS_HORIZONTAL, {0, -4}, kCopy,
       {"rrrrrrrr", "........", "........", "........", "........", "........", "........", "........"}},
      {HS_VERTICAL, {2, 0}, kCopyTransparent,
       {"ggggggrg", "ggggggrg", "ggggggrg", "ggggggrg", "ggggggrg", "ggggggrg", "ggggggrg", "ggggggrg"}},
      {HS_FDIAGONAL, {1, 0}, kCopyTransparent,
       {"grgggggg", "ggrggggg", "gggrgggg", "ggggrggg", "gggggrgg", "ggggggrg", "gggggggr", "rggggggg"}},
  };
  for (const Case& c : cases) {
    TestBitmap target(BMF_24BPP, Rows(8, "gggggggg"), colour_legend());
    Brush brush = hatch(c.style, kRed, kWhite);
    ASSERT_TRUE(winplat::gdi::paint_spans(target.so(), full_rows(8, 8), brush, &c.origin, c.mix));
    EXPECT_EQ(target.rows(colour_legend()), c.expected) << c.style << " mix " << std::hex << c.mix;
  }
}

TEST_F(PaintSpansTest, MonochromePatternsPaintClearBitsInTheBrushColourAndSetBitsAsBackground) {
  TestBitmap pattern(BMF_1BPP, {"01", "10"});
  struct Case {
    MIX mix;
    Rows expected;
  };
  const Case cases[] = {{kCopy, {".#.#", "#.#.", ".#.#"}}, {kCopyTransparent, {"g#g#", "#g#g", "g#g#"}}};
  for (const Case& c : cases) {
    TestBitmap target(BMF_24BPP, Rows(3, "gggg"), colour_legend(), false);
    Brush brush = hatch(HS_DDI_MAX, kBlack, kWhite);
    brush.pattern = pattern.handle();
    const POINTL origin{1, 0};
    ASSERT_TRUE(winplat::gdi::paint_spans(target.so(), full_rows(4, 3), brush, &origin, c.mix));
    EXPECT_EQ(target.rows(colour_legend()), c.expected);
  }
}

TEST_F(PaintSpansTest, ColourPatternsGoThroughTheBrushTranslation) {
  TestBitmap pattern(BMF_8BPP, {"01", "10"});
  ULONG colors[] = {kRed, kBlue};
  HPALETTE palette = EngCreatePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
  HPALETTE bgr = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  auto xlate = winplat::gdi::make_xlate(winplat::gdi::palette_object(palette), winplat::gdi::palette_object(bgr));
  TestBitmap target(BMF_24BPP, Rows(2, "ggg"), colour_legend());
  Brush brush = hatch(HS_DDI_MAX, kBlack, kWhite);
  brush.pattern = pattern.handle();
  brush.xlate = &xlate->obj;
  ASSERT_TRUE(winplat::gdi::paint_spans(target.so(), {{0, 0, 3}, {1, 1, 3}}, brush, nullptr, kCopyTransparent));
  // A colour pattern has no background: the background mix does not apply.
  EXPECT_EQ(target.rows(colour_legend()), (Rows{"rbr", "grb"}));
  EngDeletePalette(palette);
  EngDeletePalette(bgr);
}

TEST_F(PaintSpansTest, EveryPaintMovesTheSurfaceStampOn) {
  TestBitmap target(BMF_8BPP, 4, 4);
  const ULONG before = target.so()->iUniq;
  Brush brush = solid(kWhite);
  ASSERT_TRUE(winplat::gdi::paint_spans(target.so(), {{0, 0, 1}}, brush, nullptr, kCopy));
  ASSERT_TRUE(winplat::gdi::paint_spans(target.so(), {}, brush, nullptr, kCopy));
  EXPECT_EQ(target.so()->iUniq, before + 2);
}

}  // namespace
