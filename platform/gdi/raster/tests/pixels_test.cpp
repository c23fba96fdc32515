// Pixel access in every format, both row orders, and the raster operations' truth tables.

#include <gtest/gtest.h>

#include <functional>

#include "gdi/raster/rop.h"
#include "gdi/raster/tests/ascii_bitmap.h"
#include "testing/machine_root_fixture.h"

namespace {

using namespace raster_test;
using winplat::gdi::raster::apply_rop3;

class PixelsTest : public winplat::testing::MachineRootTest {};

TEST_F(PixelsTest, ValuesLandInTheDocumentedBytesOfEachFormat) {
  struct Case {
    ULONG format;
    ULONG value;                     // written at (1, 0)
    std::vector<BYTE> first_bytes;   // of row 0 afterwards
  };
  const Case cases[] = {
      {BMF_1BPP, 1, {0x40}},
      {BMF_4BPP, 0xA, {0x0A}},
      {BMF_8BPP, 0x7F, {0x00, 0x7F}},
      {BMF_16BPP, 0x7C1F, {0x00, 0x00, 0x1F, 0x7C}},
      {BMF_24BPP, 0x112233, {0, 0, 0, 0x33, 0x22, 0x11}},
      {BMF_32BPP, 0x44112233, {0, 0, 0, 0, 0x33, 0x22, 0x11, 0x44}},
  };
  for (const Case& c : cases) {
    for (bool top_down : {true, false}) {
      TestBitmap bitmap(c.format, 9, 3, top_down);
      bitmap.view().set(1, 0, c.value);
      EXPECT_EQ(bitmap.view().get(1, 0), c.value) << c.format;
      EXPECT_EQ(bitmap.view().get(0, 0), 0u);
      EXPECT_EQ(bitmap.view().get(2, 0), 0u);
      // pvScan0 is the top row in both orders; a bottom-up bitmap keeps it last in memory.
      const auto* top = static_cast<const BYTE*>(bitmap.so()->pvScan0);
      EXPECT_EQ(std::vector<BYTE>(top, top + c.first_bytes.size()), c.first_bytes) << c.format;
      const auto* bits = static_cast<const BYTE*>(bitmap.so()->pvBits);
      EXPECT_EQ(top == bits, top_down) << c.format;
    }
  }
}

TEST_F(PixelsTest, NeighbouringPixelsOfSubBytePixelsStayIntact) {
  TestBitmap mono(BMF_1BPP, {"10110001", "01001110"});
  EXPECT_EQ(static_cast<const BYTE*>(mono.so()->pvScan0)[0], 0xB1);
  mono.view().set(2, 0, 0);
  mono.view().set(7, 1, 1);
  EXPECT_EQ(mono.rows(), (Rows{"10010001", "01001111"}));
  TestBitmap nibbles(BMF_4BPP, {"0123", "cdef"}, hex_legend(), false);
  nibbles.view().set(1, 1, 5);
  EXPECT_EQ(nibbles.rows(), (Rows{"0123", "c5ef"}));
}

TEST_F(PixelsTest, EveryNamedRop3FollowsItsBooleanFormula) {
  using F = std::function<ULONG(ULONG, ULONG, ULONG)>;
  const std::pair<BYTE, F> rops[] = {
      {0x00, [](ULONG, ULONG, ULONG) { return 0u; }},
      {0x11, [](ULONG, ULONG s, ULONG d) { return ~(s | d); }},
      {0x33, [](ULONG, ULONG s, ULONG) { return ~s; }},
      {0x44, [](ULONG, ULONG s, ULONG d) { return s & ~d; }},
      {0x55, [](ULONG, ULONG, ULONG d) { return ~d; }},
      {0x5A, [](ULONG p, ULONG, ULONG d) { return p ^ d; }},
      {0x66, [](ULONG, ULONG s, ULONG d) { return s ^ d; }},
      {0x88, [](ULONG, ULONG s, ULONG d) { return s & d; }},
      {0xAA, [](ULONG, ULONG, ULONG d) { return d; }},
      {0xB8, [](ULONG p, ULONG s, ULONG d) { return ((d ^ p) & s) ^ p; }},
      {0xBB, [](ULONG, ULONG s, ULONG d) { return ~s | d; }},
      {0xC0, [](ULONG p, ULONG s, ULONG) { return p & s; }},
      {0xCC, [](ULONG, ULONG s, ULONG) { return s; }},
      {0xE2, [](ULONG p, ULONG s, ULONG d) { return ((p ^ d) & s) ^ d; }},
      {0xEE, [](ULONG, ULONG s, ULONG d) { return s | d; }},
      {0xF0, [](ULONG p, ULONG, ULONG) { return p; }},
      {0xFB, [](ULONG p, ULONG s, ULONG d) { return p | ~s | d; }},
      {0xFF, [](ULONG, ULONG, ULONG) { return 0xFFFFFFFFu; }},
  };
  const ULONG p = 0x00F0F0CC, s = 0x00CCAAF0, d = 0x00AAF00F;
  for (const auto& [rop, formula] : rops) EXPECT_EQ(apply_rop3(rop, p, s, d), formula(p, s, d)) << int(rop);
}

TEST_F(PixelsTest, RopDependenciesAndMixesMatchTheirTables) {
  using namespace winplat::gdi::raster;
  EXPECT_TRUE(rop3_uses_source(0xCC) && !rop3_uses_pattern(0xCC) && !rop3_uses_destination(0xCC));
  EXPECT_TRUE(!rop3_uses_source(0xF0) && rop3_uses_pattern(0xF0) && !rop3_uses_destination(0xF0));
  EXPECT_TRUE(!rop3_uses_source(0x55) && !rop3_uses_pattern(0x55) && rop3_uses_destination(0x55));
  EXPECT_TRUE(rop3_uses_source(0xB8) && rop3_uses_pattern(0xB8) && rop3_uses_destination(0xB8));
  // R2_BLACK .. R2_WHITE over pattern and destination.
  const BYTE expected[16] = {0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F,
                             0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA, 0xFF};
  for (ULONG mix = 1; mix <= 16; ++mix) EXPECT_EQ(rop3_of_rop2(mix), expected[mix - 1]) << mix;
}

}  // namespace
