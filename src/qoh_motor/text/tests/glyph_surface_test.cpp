// The surface record a glyph bitmap travels in to the bitmap writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "text/text_output.h"

namespace {

TEST(GlyphSurface, IsAOneBitTopDownBitmapTaggedAsText) {
  constexpr LONG kWidth = 10, kHeight = 3;
  std::vector<std::uint64_t> block(4, 0);
  auto* glyph = reinterpret_cast<GLYPHBITS*>(block.data());
  glyph->ptlOrigin = POINTL{2, -3};
  glyph->sizlBitmap = SIZEL{kWidth, kHeight};
  PDEV* device = reinterpret_cast<PDEV*>(block.data() + 3);  // only carried, never read

  GlyphSurface surface = MakeGlyphSurface(device, glyph);
  unsigned char tags[16];
  std::memcpy(tags, &surface, sizeof(tags));
  EXPECT_EQ(std::memcmp(tags, "TOLP\0\0\0\0TXET\0\0\0\0", sizeof(tags)), 0);
  const SURFOBJ& so = surface.Object;
  EXPECT_EQ(so.dhpdev, reinterpret_cast<DHPDEV>(device));
  EXPECT_EQ(so.hdev, nullptr);
  EXPECT_EQ(so.sizlBitmap.cx, kWidth);
  EXPECT_EQ(so.sizlBitmap.cy, kHeight);
  EXPECT_EQ(so.lDelta, 2);  // (10 + 7) / 8 bytes a row, no padding
  EXPECT_EQ(so.cjBits, 6u);
  EXPECT_EQ(so.pvBits, static_cast<PVOID>(glyph->aj));
  EXPECT_EQ(so.pvScan0, static_cast<PVOID>(glyph->aj));
  EXPECT_EQ(so.iBitmapFormat, BMF_1BPP);
  EXPECT_EQ(so.iType, STYPE_BITMAP);
  EXPECT_EQ(so.fjBitmap, BMF_TOPDOWN);
  EXPECT_EQ(so.iUniq, 0u);
  EXPECT_TRUE(IsGlyphSurface(&so));
}

TEST(GlyphSurface, OtherSurfacesAreNotGlyphs) {
  SURFOBJ engine_surface{};
  EXPECT_FALSE(IsGlyphSurface(&engine_surface));
  EXPECT_FALSE(IsGlyphSurface(nullptr));
  std::vector<std::uint64_t> block(4, 0);
  auto* glyph = reinterpret_cast<GLYPHBITS*>(block.data());
  glyph->sizlBitmap = SIZEL{1, 1};
  GlyphSurface surface = MakeGlyphSurface(nullptr, glyph);
  surface.Object.hsurf = nullptr;  // only the first tag left
  EXPECT_FALSE(IsGlyphSurface(&surface.Object));
}

}  // namespace
