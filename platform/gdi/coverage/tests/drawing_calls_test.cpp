// The engine's drawing calls end to end: spans painted into real engine bitmaps through paint_spans.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/winerror.h"
#include "gdi/coverage/tests/coverage_test_support.h"
#include "gdi/font_face.h"
#include "gdi/wingdi.h"
#include "testing/machine_root_fixture.h"

namespace {

using namespace coverage_test;

// A MIX holds the foreground ROP2 in its low byte and the background ROP2 in the next byte. Both
// are copy here, so the brush value replaces each pixel it covers.
constexpr MIX kCopy = R2_COPYPEN | R2_COPYPEN << 8;
// With XOR in both bytes, painting a pixel twice with the same value returns it to where it
// started. The tests rely on this to expose overlap.
constexpr MIX kXor = R2_XORPEN | R2_XORPEN << 8;

// An 8 bpp engine bitmap, all zero, locked for drawing.
class Bitmap {
 public:
  // A zero stride and null bits let the engine pick the row size and allocate the memory. If
  // creation fails, so_ stays null, which the tests check through so() before drawing.
  Bitmap(LONG width, LONG height) {
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, 0, BMF_8BPP, BMF_TOPDOWN, nullptr));
    so_ = handle_ ? EngLockSurface(handle_) : nullptr;
  }
  ~Bitmap() {
    if (so_) EngUnlockSurface(so_);
    if (handle_) EngDeleteSurface(handle_);
  }
  SURFOBJ* so() const { return so_; }
  // There is one byte a pixel at 8 bpp. Rows are lDelta bytes apart, and with BMF_TOPDOWN row 0 is
  // the top row. No bounds are checked, so x and y must lie inside sizlBitmap.
  BYTE at(LONG x, LONG y) const { return static_cast<const BYTE*>(so_->pvScan0)[y * so_->lDelta + x]; }
  // '.' for 0, the digit of any other value.
  Art art() const {
    Art rows;
    for (LONG y = 0; y < so_->sizlBitmap.cy; ++y) {
      std::string row;
      for (LONG x = 0; x < so_->sizlBitmap.cx; ++x) row += at(x, y) ? static_cast<char>('0' + at(x, y)) : '.';
      rows.push_back(row);
    }
    return rows;
  }

 private:
  HSURF handle_ = nullptr;
  SURFOBJ* so_ = nullptr;
};

// A solid brush realized for the surface: its colour is a pixel value there.
struct SolidBrush {
  SolidBrush(ULONG color, SURFOBJ* target) {
    brush.obj.iSolidColor = color;
    brush.target = target;
  }
  winplat::gdi::Brush brush;
  BRUSHOBJ* obj() { return &brush.obj; }
};

// Builds a Clip from the rectangles with set_region, and hands its embedded CLIPOBJ to the engine
// calls.
struct Region {
  explicit Region(const std::vector<RECTL>& rects) { winplat::gdi::set_region(clip, rects); }
  winplat::gdi::Clip clip;
  CLIPOBJ* obj() { return &clip.obj; }
};

class EngineDrawing : public winplat::testing::MachineRootTest {};

TEST_F(EngineDrawing, PaintFillsTheClipRegionWithTheBrushAndMix) {
  Bitmap bitmap(8, 6);
  ASSERT_NE(bitmap.so(), nullptr);
  SolidBrush one(1, bitmap.so()), three(3, bitmap.so());
  Region region({{1, 1, 4, 3}, {1, 3, 7, 5}, {20, 20, 30, 30}});  // partly off the surface
  ASSERT_TRUE(EngPaint(bitmap.so(), region.obj(), one.obj(), nullptr, kCopy));
  Region inner({{2, 2, 6, 4}});
  ASSERT_TRUE(EngPaint(bitmap.so(), inner.obj(), three.obj(), nullptr, kXor));
  const Art expected = {"........", ".111....", ".12233..", ".122221.", ".111111.", "........"};
  EXPECT_EQ(bitmap.art(), expected);
}

// The square covers columns 1..10 and rows 1..8. The region keeps x < 4 on rows 0..4, all of rows
// 5..6, and x 9..11 on rows 8..9, so nothing shows on row 7 and the bottom edge drops row 9.
TEST_F(EngineDrawing, FillPathClippedToARegion) {
  Bitmap bitmap(12, 10);
  SolidBrush two(2, bitmap.so());
  auto path = polygon({{{1, 1}, {11, 1}, {11, 9}, {1, 9}}});
  Region region({{0, 0, 4, 5}, {0, 5, 12, 7}, {9, 8, 12, 10}});
  ASSERT_TRUE(EngFillPath(bitmap.so(), &path->obj, region.obj(), two.obj(), nullptr, kCopy, FP_ALTERNATEMODE));
  const Art expected = {"............", ".222........", ".222........", ".222........", ".222........",
                        ".2222222222.", ".2222222222.", "............", ".........22.", "............"};
  EXPECT_EQ(bitmap.art(), expected);
}

TEST_F(EngineDrawing, StrokeAndFillPaintsEveryPixelOnce) {
  // Under XOR a pixel painted by both the fill and the outline would drop back to 0.
  Bitmap bitmap(11, 9);
  SolidBrush one(1, bitmap.so()), two(2, bitmap.so());
  auto path = polygon({{{1, 1}, {9, 1}, {9, 7}, {1, 7}}});
  // A zeroed LINEATTRS is a cosmetic solid line.
  LINEATTRS line{};
  ASSERT_TRUE(EngStrokeAndFillPath(bitmap.so(), &path->obj, nullptr, nullptr, one.obj(), &line, two.obj(), nullptr,
                                   kXor, FP_WINDINGMODE));
  // The outline ring holds 1 and the interior holds 2, and no pixel holds 1^2 = 3. So the fill
  // leaves out every pixel the outline paints.
  const Art expected = {"...........", ".111111111.", ".122222221.", ".122222221.", ".122222221.",
                        ".122222221.", ".122222221.", ".111111111.", "..........."};
  EXPECT_EQ(bitmap.art(), expected);
}

// Integer coordinates are pixel centres. The width-2 line at y 2.5 spans y 1.5..3.5 and covers
// rows 2 and 3. Its butt ends at x 1 and 10 give columns 1..9. The cosmetic line at y 6 is cut to
// columns 3..7 by the region.
TEST_F(EngineDrawing, StrokePathWideAndCosmeticWithClip) {
  Bitmap bitmap(12, 8);
  SolidBrush one(1, bitmap.so()), four(4, bitmap.so());
  auto wide_path = polygon({{{1, 2.5}, {10, 2.5}}}, false);
  LINEATTRS wide{};
  wide.fl = LA_GEOMETRIC;
  wide.iEndCap = ENDCAP_BUTT;
  wide.elWidth.e = 2;
  ASSERT_TRUE(EngStrokePath(bitmap.so(), &wide_path->obj, nullptr, nullptr, one.obj(), nullptr, &wide, kCopy));
  auto thin_path = polygon({{{0, 6}, {12, 6}}}, false);
  LINEATTRS thin{};
  Region region({{3, 0, 8, 8}});
  ASSERT_TRUE(EngStrokePath(bitmap.so(), &thin_path->obj, region.obj(), nullptr, four.obj(), nullptr, &thin, kCopy));
  const Art expected = {"............", "............", ".111111111..", ".111111111..",
                        "............", "............", "...44444....", "............"};
  EXPECT_EQ(bitmap.art(), expected);
}

// A Path and a Brush whose tag is reset to a default Tag must be refused. So must a missing
// LINEATTRS and a null surface.
TEST_F(EngineDrawing, BadObjectsAreRefused) {
  Bitmap bitmap(4, 4);
  SolidBrush one(1, bitmap.so());
  auto path = polygon({{{0, 0}, {3, 0}, {3, 3}}});
  winplat::gdi::Path deleted;
  deleted.tag = winplat::gdi::Tag{};
  PATHOBJ* foreign = &deleted.obj;
  winplat::gdi::Brush gone;
  gone.tag = winplat::gdi::Tag{};
  BRUSHOBJ* stranger = &gone.obj;
  LINEATTRS line{};
  // Clearing the last error first means the next check sees the value set by the refused call, not
  // a leftover.
  SetLastError(0);
  EXPECT_FALSE(EngFillPath(bitmap.so(), foreign, nullptr, one.obj(), nullptr, kCopy, FP_ALTERNATEMODE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(EngFillPath(bitmap.so(), &path->obj, nullptr, stranger, nullptr, kCopy, FP_ALTERNATEMODE));
  EXPECT_FALSE(EngStrokePath(bitmap.so(), &path->obj, nullptr, nullptr, one.obj(), nullptr, nullptr, kCopy));
  EXPECT_FALSE(EngStrokePath(bitmap.so(), foreign, nullptr, nullptr, one.obj(), nullptr, &line, kCopy));
  EXPECT_FALSE(EngPaint(nullptr, nullptr, one.obj(), nullptr, kCopy));
  // None of the refused calls may touch a pixel.
  EXPECT_EQ(bitmap.art(), Art(4, "...."));
}

// The string's origin is at 3,22. The opaque rectangle takes the background brush (2), while the
// extra rectangles, listed up to an all-zero one, and the glyphs take the foreground brush (1).
// The expected picture is built in that same order, so later layers overwrite earlier ones.
TEST_F(EngineDrawing, TextOutPaintsFreeTypeGlyphsOverTheOpaqueRectangle) {
  std::string error;
  auto font = winplat::gdi::open_font(winplat::gdi::FontRequest{u"DejaVu Sans", 24, 400, false, 600}, &error);
  ASSERT_NE(font, nullptr) << error;
  auto text = winplat::gdi::make_text(*font, u"Ag", POINTL{3, 22});
  Bitmap bitmap(48, 32);
  SolidBrush fore(1, bitmap.so()), back(2, bitmap.so());
  RECTL opaque{1, 1, 40, 30};
  RECTL extra[] = {{3, 26, 30, 28}, {0, 0, 0, 0}};
  ASSERT_TRUE(EngTextOut(bitmap.so(), &text->obj, &font->obj, nullptr, extra, &opaque, fore.obj(), back.obj(), nullptr,
                         kCopy));

  // What FreeType itself renders for the same characters at the positions of the string.
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  // FreeType opens the font's own file at 24 pixels, so its monochrome bitmaps serve as the
  // reference glyphs.
  ASSERT_EQ(FT_New_Face(library, font->face->file.c_str(), 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 24), 0);
  std::vector<std::string> expected(32, std::string(48, '.'));
  for (LONG y = opaque.top; y < opaque.bottom; ++y)
    for (LONG x = opaque.left; x < opaque.right; ++x) expected[y][x] = '2';
  for (LONG y = 26; y < 28; ++y)
    for (LONG x = 3; x < 30; ++x) expected[y][x] = '1';
  const char16_t characters[] = {u'A', u'g'};
  for (int i = 0; i < 2; ++i) {
    // FT_LOAD_TARGET_MONO gives one bit a pixel, most significant bit first, with pitch bytes per
    // row. That is why column / 8 picks the byte and 0x80 >> (column % 8) picks the bit.
    ASSERT_EQ(FT_Load_Char(face, characters[i], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    const FT_Bitmap& glyph = face->glyph->bitmap;
    ASSERT_GT(glyph.rows, 0u);
    // bitmap_top is the rise from the baseline to the glyph's top row. With at.y 22 and bitmap_top
    // 17, for example, glyph row 0 lands on y 5. bitmap_left shifts the glyph right from the pen
    // position.
    const POINTL at = text->positions[i].ptl;
    for (unsigned row = 0; row < glyph.rows; ++row)
      for (unsigned column = 0; column < glyph.width; ++column)
        if (glyph.buffer[row * glyph.pitch + column / 8] & (0x80 >> (column % 8)))
          expected[at.y - face->glyph->bitmap_top + row][at.x + face->glyph->bitmap_left + column] = '1';
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  EXPECT_EQ(bitmap.art(), expected);
}

}  // namespace
