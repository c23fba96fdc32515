// EngStretchBlt in its modes, mirrored and clipped, and EngTransparentBlt.

#include <gtest/gtest.h>

#include "gdi/raster/tests/ascii_bitmap.h"
#include "testing/machine_root_fixture.h"

namespace {

using namespace raster_test;

class StretchTest : public winplat::testing::MachineRootTest {};

BOOL stretch(const TestBitmap& target, RECTL target_rect, const TestBitmap& source, RECTL source_rect, ULONG mode,
             CLIPOBJ* clip = nullptr, POINTL halftone_origin = {0, 0}, SURFOBJ* mask = nullptr) {
  POINTL mask_point{0, 0};
  return EngStretchBlt(target.so(), source.so(), mask, clip, nullptr, nullptr, &halftone_origin, &target_rect,
                       &source_rect, &mask_point, mode);
}

TEST_F(StretchTest, ColourOnColourTakesThePixelUnderEachCentreAndMirrors) {
  struct Case {
    RECTL target;
    RECTL source;
    Rows expected;
  };
  const Case cases[] = {
      {{0, 0, 4, 4}, {0, 0, 2, 2}, {"rrgg", "rrgg", "bb##", "bb##"}},
      {{4, 0, 0, 4}, {0, 0, 2, 2}, {"ggrr", "ggrr", "##bb", "##bb"}},
      {{0, 0, 4, 4}, {0, 2, 2, 0}, {"bb##", "bb##", "rrgg", "rrgg"}},
      {{4, 4, 0, 0}, {0, 0, 2, 2}, {"##bb", "##bb", "ggrr", "ggrr"}},
      {{1, 1, 3, 3}, {0, 0, 2, 2}, {"....", ".rg.", ".b#.", "...."}},
      {{0, 0, 3, 1}, {0, 0, 2, 1}, {"rgg.", "....", "....", "...."}},
  };
  for (const Case& c : cases) {
    for (bool top_down : {true, false}) {
      TestBitmap source(BMF_24BPP, {"rg", "b#"}, colour_legend(), top_down);
      TestBitmap target(BMF_24BPP, Rows(4, "...."), colour_legend(), !top_down);
      ASSERT_TRUE(stretch(target, c.target, source, c.source, COLORONCOLOR));
      EXPECT_EQ(target.rows(colour_legend()), c.expected) << c.target.left << "," << c.target.top;
    }
  }
}

TEST_F(StretchTest, ShrinkingModesCombineTheCoveredPixels) {
  struct Case {
    Rows source;
    ULONG mode;
    const char* expected;
  };
  const Case cases[] = {
      {{"1101", "1111"}, BLACKONWHITE, "10"}, {{"1101", "1111"}, WHITEONBLACK, "11"},
      {{"1101", "1111"}, COLORONCOLOR, "11"}, {{"0010", "0000"}, BLACKONWHITE, "00"},
      {{"0010", "0000"}, WHITEONBLACK, "01"}, {{"0010", "0000"}, COLORONCOLOR, "00"},
  };
  for (const Case& c : cases) {
    TestBitmap source(BMF_1BPP, c.source);
    TestBitmap target(BMF_1BPP, {"00"});
    ASSERT_TRUE(stretch(target, {0, 0, 2, 1}, source, {0, 0, 4, 2}, c.mode));
    EXPECT_EQ(target.rows(), Rows{c.expected}) << c.source[0] << " mode " << c.mode;
  }
}

TEST_F(StretchTest, HalftoneDithersOntoOneBitAnchoredAtTheHalftoneOrigin) {
  const Legend grey{{{'h', 0x808080}, {'q', 0x404040}}};
  struct Case {
    char level;
    POINTL origin;
    Rows expected;
  };
  const Case cases[] = {
      {'h', {0, 0}, {"1010", "0101", "1010", "0101"}},
      {'h', {1, 0}, {"0101", "1010", "0101", "1010"}},
      {'q', {0, 0}, {"1010", "0000", "1010", "0000"}},
      {'q', {0, 2}, {"1010", "0000", "1010", "0000"}},
      {'q', {0, 1}, {"0000", "1010", "0000", "1010"}},
  };
  for (const Case& c : cases) {
    TestBitmap source(BMF_24BPP, {std::string(1, c.level)}, grey);
    TestBitmap target(BMF_1BPP, 4, 4, false);
    ASSERT_TRUE(stretch(target, {0, 0, 4, 4}, source, {0, 0, 1, 1}, HALFTONE, nullptr, c.origin));
    EXPECT_EQ(target.rows(), c.expected) << c.level << " origin " << c.origin.x << "," << c.origin.y;
  }
}

TEST_F(StretchTest, HalftoneDithersEachPrimaryOntoFourBits) {
  const Legend colours{{{'r', 0xFF0000}, {'h', 0x808080}, {'w', 0xFFFFFF}, {'k', 0}}};
  struct Case {
    char colour;
    Rows expected;
  };
  const Case cases[] = {
      {'r', Rows(4, "1111")}, {'w', Rows(4, "7777")}, {'k', Rows(4, "0000")},
      {'h', {"7070", "0707", "7070", "0707"}},
  };
  for (const Case& c : cases) {
    TestBitmap source(BMF_24BPP, {std::string(1, c.colour)}, colours);
    TestBitmap target(BMF_4BPP, 4, 4);
    ASSERT_TRUE(stretch(target, {0, 0, 4, 4}, source, {0, 0, 1, 1}, HALFTONE));
    EXPECT_EQ(target.rows(), c.expected) << c.colour;
  }
}

TEST_F(StretchTest, HalftoneAveragesTheCoveredColoursOntoEightAndTwentyFourBits) {
  // One red and three white pixels average to (255, 191, 191).
  const Legend colours{{{'r', 0xFF0000}, {'.', 0xFFFFFF}, {'p', 0xFFBFBF}}};
  TestBitmap source(BMF_24BPP, {"r...", "...."}, colours);
  TestBitmap colour_target(BMF_24BPP, 2, 1);
  ASSERT_TRUE(stretch(colour_target, {0, 0, 2, 1}, source, {0, 0, 4, 2}, HALFTONE));
  EXPECT_EQ(colour_target.rows(colours), Rows{"p."});
  // On the engine's 8-bit grey ramp the average's nearest grey is taken.
  TestBitmap grey_target(BMF_8BPP, 2, 1);
  ASSERT_TRUE(stretch(grey_target, {0, 0, 2, 1}, source, {0, 0, 4, 2}, HALFTONE));
  EXPECT_EQ(grey_target.view().get(0, 0), 0xD4u);
  EXPECT_EQ(grey_target.view().get(1, 0), 0xFFu);
}

TEST_F(StretchTest, ClipAndMaskLimitTheStretch) {
  TestBitmap source(BMF_24BPP, {"rg", "b#"}, colour_legend());
  TestBitmap target(BMF_24BPP, Rows(4, "...."), colour_legend());
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{1, 1, 3, 3}});
  ASSERT_TRUE(stretch(target, {0, 0, 4, 4}, source, {0, 0, 2, 2}, COLORONCOLOR, &clip.obj));
  EXPECT_EQ(target.rows(colour_legend()), (Rows{"....", ".rg.", ".b#.", "...."}));
  TestBitmap mask(BMF_1BPP, {"10", "01"});
  TestBitmap masked(BMF_24BPP, Rows(2, "yyyy"), colour_legend());
  ASSERT_TRUE(stretch(masked, {0, 0, 4, 2}, source, {0, 0, 2, 2}, COLORONCOLOR, nullptr, {0, 0}, mask.so()));
  EXPECT_EQ(masked.rows(colour_legend()), (Rows{"rryy", "yy##"}));
}

TEST_F(StretchTest, TransparentBlitLeavesTheTransparentColourOut) {
  TestBitmap source(BMF_24BPP, {"rgb"}, colour_legend());
  TestBitmap target(BMF_24BPP, {"......"}, colour_legend());
  RECTL target_rect{0, 0, 6, 1}, source_rect{0, 0, 3, 1};
  const ULONG before = target.so()->iUniq;
  ASSERT_TRUE(EngTransparentBlt(target.so(), source.so(), nullptr, nullptr, &target_rect, &source_rect, 0x00FF00, 0));
  EXPECT_EQ(target.rows(colour_legend()), Rows{"rr..bb"});
  EXPECT_EQ(target.so()->iUniq, before + 1);
}

}  // namespace
