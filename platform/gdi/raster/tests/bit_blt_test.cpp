// EngBitBlt, EngCopyBits and EngEraseSurface between engine bitmaps.

#include <gtest/gtest.h>

#include <functional>

#include "base/winerror.h"
#include "gdi/raster/tests/ascii_bitmap.h"
#include "testing/machine_root_fixture.h"

namespace {

using namespace raster_test;
using winplat::gdi::Brush;

// The fixture keeps every palette a test creates and deletes them all in TearDown.
class BitBltTest : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    for (HPALETTE palette : palettes_) EngDeletePalette(palette);
  }
  // Creates a palette, keeps its handle for TearDown, and returns the engine's object for it.
  // colors is used for indexed modes, and r, g, b give the masks for PAL_BITFIELDS.
  std::shared_ptr<winplat::gdi::PaletteObject> palette(ULONG mode, std::vector<ULONG> colors = {}, FLONG r = 0,
                                                       FLONG g = 0, FLONG b = 0) {
    palettes_.push_back(EngCreatePalette(mode, static_cast<ULONG>(colors.size()), colors.data(), r, g, b));
    return winplat::gdi::palette_object(palettes_.back());
  }
  // Translates from the given palette into a new PAL_BGR palette, the target palette these tests
  // use for 24 bpp targets.
  std::unique_ptr<winplat::gdi::Xlate> to_bgr(std::shared_ptr<winplat::gdi::PaletteObject> source) {
    return winplat::gdi::make_xlate(std::move(source), palette(PAL_BGR));
  }
  // A solid brush whose value is taken as it is on a target of the same format.
  static Brush solid_value(ULONG value, SURFOBJ* target) {
    // Only iSolidColor and target are set, so the value reaches the target as a solid colour
    // without any colour matching.
    Brush brush;
    brush.obj.iSolidColor = value;
    brush.target = target;
    return brush;
  }

  std::vector<HPALETTE> palettes_;
};

RECTL bitmap_rect(const TestBitmap& bitmap) { return {0, 0, bitmap.so()->sizlBitmap.cx, bitmap.so()->sizlBitmap.cy}; }

TEST_F(BitBltTest, EachRopClassCombinesPatternSourceAndDestination) {
  using F = std::function<ULONG(ULONG, ULONG, ULONG)>;
  // Each rop has equal high and low bytes, so no mask is needed, and each is paired with the
  // formula for pattern p, source s and destination d. For 0xB8B8 with p=0xC6, s=0xF0 and d=0xFF:
  // d^p is 0x39, &s gives 0x30, and ^p gives 0xF6.
  const std::pair<ROP4, F> rops[] = {
      {0x0000, [](ULONG, ULONG, ULONG) { return 0u; }},
      {0xCCCC, [](ULONG, ULONG s, ULONG) { return s; }},
      {0x3333, [](ULONG, ULONG s, ULONG) { return ~s; }},
      {0x8888, [](ULONG, ULONG s, ULONG d) { return s & d; }},
      {0x6666, [](ULONG, ULONG s, ULONG d) { return s ^ d; }},
      {0xEEEE, [](ULONG, ULONG s, ULONG d) { return s | d; }},
      {0xF0F0, [](ULONG p, ULONG, ULONG) { return p; }},
      {0x5A5A, [](ULONG p, ULONG, ULONG d) { return p ^ d; }},
      {0x5555, [](ULONG, ULONG, ULONG d) { return ~d; }},
      {0xC0C0, [](ULONG p, ULONG s, ULONG) { return p & s; }},
      {0xB8B8, [](ULONG p, ULONG s, ULONG d) { return ((d ^ p) & s) ^ p; }},
      {0xFBFB, [](ULONG p, ULONG s, ULONG d) { return p | ~s | d; }},
      {0xFFFF, [](ULONG, ULONG, ULONG) { return 0xFFu; }},
  };
  // Four source and destination pairs mix set and clear bits so each formula is checked bit by
  // bit.
  const ULONG sources[] = {0x00, 0xF0, 0x3C, 0xAA}, targets[] = {0xFF, 0x0F, 0x55, 0x33};
  const ULONG pattern = 0xC6;
  for (const auto& [rop, formula] : rops) {
    // The target is bottom-up, so the rops are also checked on that row order.
    TestBitmap source(BMF_8BPP, 4, 1), target(BMF_8BPP, 4, 1, false);
    for (LONG x = 0; x < 4; ++x) {
      source.view().set(x, 0, sources[x]);
      target.view().set(x, 0, targets[x]);
    }
    Brush brush = solid_value(pattern, target.so());
    RECTL rect = bitmap_rect(target);
    POINTL origin{0, 0};
    ASSERT_TRUE(EngBitBlt(target.so(), source.so(), nullptr, nullptr, nullptr, &rect, &origin, nullptr, &brush.obj,
                          nullptr, rop));
    for (LONG x = 0; x < 4; ++x)
      EXPECT_EQ(target.view().get(x, 0), formula(pattern, sources[x], targets[x]) & 0xFF) << std::hex << rop << " x " << x;
  }
}

TEST_F(BitBltTest, TheMaskChoosesBetweenForegroundAndBackgroundRops) {
  // With mask point (1,0), the mask bits used are "1010" on row 0 and "0110" on row 1.
  TestBitmap mask(BMF_1BPP, {"01010", "00110"});
  struct Case {
    ROP4 rop;
    Rows expected;
  };
  // The low byte applies where the mask is 1 and the high byte where it is 0. With 0xAACC, the
  // source lands on 1 bits and the destination stays on 0 bits, giving "rgrg" and "gbbg".
  const Case cases[] = {
      {0xAACC, {"rgrg", "gbbg"}},  // source where the mask is 1
      {0xCCAA, {"grgr", "bggb"}},  // source where it is 0
      {0xF0CC, {"r#r#", "#bb#"}},  // the pattern where it is 0
      {0xCCCC, {"rrrr", "bbbb"}},  // equal rops need no mask
  };
  for (const Case& c : cases) {
    TestBitmap source(BMF_24BPP, {"rrrr", "bbbb"}, colour_legend());
    TestBitmap target(BMF_24BPP, {"gggg", "gggg"}, colour_legend());
    Brush brush = solid_value(0, target.so());
    RECTL rect = bitmap_rect(target);
    POINTL from{0, 0}, mask_point{1, 0};
    ASSERT_TRUE(EngBitBlt(target.so(), source.so(), mask.so(), nullptr, nullptr, &rect, &from, &mask_point,
                          &brush.obj, nullptr, c.rop));
    EXPECT_EQ(target.rows(colour_legend()), c.expected) << std::hex << c.rop;
  }
}

TEST_F(BitBltTest, ClipObjectsOfEveryComplexityLimitTheTarget) {
  struct Case {
    std::vector<RECTL> region;  // empty: trivial
    Rows expected;
  };
  // The target rectangle spans x 1 to 4. A trivial clip keeps all of it. The single region
  // rectangle {2,1,9,9} leaves x 2 to 4 on rows 1 and 2. The two rectangles keep column 1 and the
  // pixel (4,1).
  const Case cases[] = {
      {{}, {".rrrr.", ".rrrr.", ".rrrr."}},
      {{{2, 1, 9, 9}}, {"......", "..rrr.", "..rrr."}},
      {{{0, 0, 2, 3}, {4, 1, 6, 2}}, {".r....", ".r..r.", ".r...."}},
  };
  for (const Case& c : cases) {
    TestBitmap target(BMF_24BPP, Rows(3, "......"), colour_legend());
    Brush brush = solid_value(0xFF0000, target.so());
    winplat::gdi::Clip clip;
    if (c.region.empty())
      winplat::gdi::set_trivial(clip, {0, 0, 6, 3});
    else
      winplat::gdi::set_region(clip, c.region);
    RECTL rect{1, 0, 5, 3};
    ASSERT_TRUE(EngBitBlt(target.so(), nullptr, nullptr, &clip.obj, nullptr, &rect, nullptr, nullptr, &brush.obj,
                          nullptr, 0xF0F0));
    EXPECT_EQ(target.rows(colour_legend()), c.expected);
  }
}

// A copy within one surface must act as if the source were taken before any pixel was written. The
// cases shift right, left, down-right and up-left; for example, row 0 "012345" moved right by one
// becomes "001234".
TEST_F(BitBltTest, OverlappingCopiesOnOneSurfaceReadTheSourceAsItWas) {
  struct Case {
    RECTL target;
    POINTL source;
    Rows expected;
  };
  const Case cases[] = {
      {{1, 0, 6, 1}, {0, 0}, {"001234", "6789ab", "cdef01"}},
      {{0, 0, 5, 1}, {1, 0}, {"123455", "6789ab", "cdef01"}},
      {{1, 1, 6, 3}, {0, 0}, {"012345", "601234", "c6789a"}},
      {{0, 0, 5, 2}, {1, 1}, {"789ab5", "def01b", "cdef01"}},
  };
  for (const Case& c : cases) {
    // Covers 4 bpp, with two pixels per byte, and 24 bpp, in both row orders, so the overlap
    // handling is checked for packed and whole-byte pixels.
    for (ULONG format : {BMF_4BPP, BMF_24BPP}) {
      for (bool top_down : {true, false}) {
        TestBitmap bitmap(format, {"012345", "6789ab", "cdef01"}, hex_legend(), top_down);
        RECTL rect = c.target;
        POINTL from = c.source;
        ASSERT_TRUE(EngCopyBits(bitmap.so(), bitmap.so(), nullptr, nullptr, &rect, &from));
        EXPECT_EQ(bitmap.rows(), c.expected) << format << " " << top_down << " " << c.target.left << c.target.top;
      }
    }
  }
}

TEST_F(BitBltTest, SourcesOfEveryDepthArriveThroughTheirTranslation) {
  // Pure red and pure green in 5-6-5 bit fields.
  const ULONG red16 = 0xF800, green16 = 0x07E0;
  struct Case {
    ULONG format;
    std::shared_ptr<winplat::gdi::PaletteObject> palette;
    ULONG first, second;  // source values
  };
  // The palettes are created inside the table through the fixture, and each case picks two source
  // values that are expected to arrive as the legend's 'r' and 'g'.
  const Case cases[] = {
      {BMF_1BPP, palette(PAL_INDEXED, {0x0000FF, 0x00FF00}), 0, 1},
      {BMF_4BPP, palette(PAL_INDEXED, {0, 0x0000FF, 0x00FF00}), 1, 2},
      {BMF_8BPP, palette(PAL_INDEXED, {0, 0x0000FF, 0x00FF00}), 1, 2},
      {BMF_16BPP, palette(PAL_BITFIELDS, {}, 0xF800, 0x07E0, 0x001F), red16, green16},
      {BMF_24BPP, palette(PAL_RGB), 0x0000FF, 0x00FF00},
      {BMF_32BPP, palette(PAL_BGR), 0xFF0000, 0x00FF00},
  };
  for (const Case& c : cases) {
    for (bool top_down : {true, false}) {
      TestBitmap source(c.format, 3, 2, top_down);
      source.view().set(1, 0, c.first);
      source.view().set(2, 1, c.second);
      source.view().set(1, 1, c.first);
      TestBitmap target(BMF_24BPP, {"...", "..."}, colour_legend(), top_down);
      auto xlate = to_bgr(c.palette);
      RECTL rect{1, 0, 3, 2};
      POINTL from{1, 0};
      ASSERT_TRUE(EngCopyBits(target.so(), source.so(), nullptr, &xlate->obj, &rect, &from));
      // The pixel (2,0) is never set and keeps value 0. At 1 bpp, that is the first palette entry,
      // which arrives as 'r'; in the other cases it arrives as black.
      const char other = c.format == BMF_1BPP ? 'r' : '#';  // the colour of value 0
      // The rectangle covers x 1 to 2, read from source x 1. Column 0 lies outside the rectangle
      // and stays white.
      EXPECT_EQ(target.rows(colour_legend()), (Rows{std::string(".r") + other, ".rg"})) << c.format << top_down;
    }
  }
}

TEST_F(BitBltTest, OnlyTargetPixelsWithASourcePixelAreDrawn) {
  // Source point (1,1) leaves only one source pixel, '4', under the 4 x 4 target rectangle. Target
  // pixels beyond the source stay as they were.
  TestBitmap source(BMF_8BPP, {"12", "34"});
  TestBitmap target(BMF_8BPP, Rows(4, "0000"));
  RECTL rect{0, 0, 4, 4};
  POINTL from{1, 1};
  ASSERT_TRUE(EngCopyBits(target.so(), source.so(), nullptr, nullptr, &rect, &from));
  EXPECT_EQ(target.rows(), (Rows{"4000", "0000", "0000", "0000"}));
}

TEST_F(BitBltTest, CallsThatLackWhatTheirRopNeedsAreRefused) {
  TestBitmap target(BMF_8BPP, 4, 4), four(BMF_4BPP, 4, 4);
  RECTL rect{0, 0, 4, 4};
  // iUniq is read before the refused calls to show that they leave it unchanged.
  const ULONG before = target.so()->iUniq;
  SetLastError(0);
  // 0xCCCC uses the source, and none is given.
  EXPECT_FALSE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, nullptr, nullptr,
                         0xCCCC));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // 0xF0F0 uses the pattern, and no brush is given.
  EXPECT_FALSE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, nullptr, nullptr,
                         0xF0F0));
  POINTL origin{0, 0};
  EXPECT_FALSE(EngBitBlt(target.so(), target.so(), four.so(), nullptr, nullptr, &rect, &origin, &origin, nullptr,
                         nullptr, 0xAACC));  // a mask must have one bit per pixel
  EXPECT_EQ(target.so()->iUniq, before);
  // Rops without source or pattern need neither.
  EXPECT_TRUE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, nullptr, nullptr,
                        0x5555));
  EXPECT_EQ(target.so()->iUniq, before + 1);
  EXPECT_EQ(target.view().get(3, 3), 0xFFu);
}

TEST_F(BitBltTest, EraseFillsTheRectangleInsideTheSurface) {
  TestBitmap target(BMF_4BPP, Rows(2, "0000"), hex_legend(), false);
  const ULONG before = target.so()->iUniq;
  // The rectangle reaches above and below the two-row surface, so it is cut to rows 0 to 1 and
  // columns 1 to 2. The value 0x17 lands as 7 on this 4 bpp bitmap.
  RECTL rect{1, -5, 3, 9};
  ASSERT_TRUE(EngEraseSurface(target.so(), &rect, 0x17));
  EXPECT_EQ(target.rows(), (Rows{"0770", "0770"}));
  EXPECT_EQ(target.so()->iUniq, before + 1);
  // A device surface, which has no pixels the engine can write, is refused.
  SURFOBJ device{};
  device.iType = STYPE_DEVICE;
  EXPECT_FALSE(EngEraseSurface(&device, &rect, 0));
}

}  // namespace
