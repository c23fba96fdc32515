// Glyph bitmaps as spans: MSB first, rows padded to whole bytes, placed by the glyph's origin.

#include <gtest/gtest.h>

#include <cstring>

#include "gdi/coverage/tests/coverage_test_support.h"

namespace {

using namespace coverage_test;

TEST(GlyphSpans, BitsMostSignificantFirstInByteRows) {
  // 10 pixels wide: two bytes a row, the last six bits of each row padding (set here, and ignored).
  alignas(GLYPHBITS) BYTE block[offsetof(GLYPHBITS, aj) + 6] = {};
  auto* glyph = reinterpret_cast<GLYPHBITS*>(block);
  glyph->ptlOrigin = {1, -3};
  glyph->sizlBitmap = {10, 3};
  const BYTE rows[] = {0b10000001, 0b01111111, 0b11111111, 0b11111111, 0b00000000, 0b10111111};
  std::memcpy(block + offsetof(GLYPHBITS, aj), rows, sizeof(rows));
  std::vector<Span> spans;
  winplat::gdi::glyph_spans(*glyph, POINTL{2, 4}, spans);
  const std::vector<std::string> expected = {"...#......#.#", "...##########", "...........#."};
  auto art_rows = art(spans, 13, 4);
  EXPECT_EQ(std::vector<std::string>(art_rows.begin() + 1, art_rows.end()), expected);
  EXPECT_EQ(art_rows[0], ".............");
}

}  // namespace
