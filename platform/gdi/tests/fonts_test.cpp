// Engine fonts against FreeType itself: metrics, 1 bpp glyph bitmaps, outlines and string layout.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi/font_face.h"

namespace {

using winplat::gdi::Font;
using winplat::gdi::FontRequest;

constexpr LONG kPixels = 48;

// The same face opened independently of the engine, at the same size.
class FreeTypeReference {
 public:
  explicit FreeTypeReference(const std::string& file) {
    FT_Init_FreeType(&library_);
    FT_New_Face(library_, file.c_str(), 0, &face_);
    FT_Set_Pixel_Sizes(face_, 0, kPixels);
  }
  ~FreeTypeReference() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Face face() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font_ = winplat::gdi::open_font(FontRequest{u"DejaVu Sans", kPixels, 400, false, 600}, &error);
    ASSERT_NE(font_, nullptr) << error;
    ASSERT_NE(font_->face->file.find("DejaVuSans.ttf"), std::string::npos) << font_->face->file;
    reference_ = std::make_unique<FreeTypeReference>(font_->face->file);
  }
  FT_Face ref() const { return reference_->face(); }
  std::unique_ptr<Font> font_;
  std::unique_ptr<FreeTypeReference> reference_;
};

TEST_F(FontTest, IfiMetricsAreTheFontsOwn) {
  const IFIMETRICS* ifi = FONTOBJ_pifi(&font_->obj);
  ASSERT_NE(ifi, nullptr);
  EXPECT_EQ(ifi->fwdUnitsPerEm, ref()->units_per_EM);
  EXPECT_EQ(ifi->fwdWinAscender, ref()->ascender);
  EXPECT_EQ(ifi->fwdWinDescender, -ref()->descender);
  EXPECT_GT(ifi->fwdAveCharWidth, 0);
  EXPECT_LT(ifi->fwdAveCharWidth, ifi->fwdMaxCharInc);
  EXPECT_EQ(ifi->flInfo & (FM_INFO_RETURNS_BITMAPS | FM_INFO_RETURNS_OUTLINES),
            FM_INFO_RETURNS_BITMAPS | FM_INFO_RETURNS_OUTLINES);
  const auto* family = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(ifi) + ifi->dpwszFamilyName);
  EXPECT_EQ(std::u16string(family), u"DejaVu Sans");
  EXPECT_EQ(font_->obj.flFontType & FO_TYPE_TRUETYPE, FO_TYPE_TRUETYPE);
  EXPECT_EQ(font_->obj.sizLogResPpi.cx, 600);
}

TEST_F(FontTest, TheTransformMapsFontUnitsToPixels) {
  XFORMOBJ* xo = FONTOBJ_pxoGetXform(&font_->obj);
  ASSERT_NE(xo, nullptr);
  POINTL em[1] = {{ref()->units_per_EM, ref()->units_per_EM}};
  ASSERT_TRUE(XFORMOBJ_bApplyXform(xo, XF_LTOL, 1, em, em));
  EXPECT_EQ(em[0].x, kPixels);
  EXPECT_EQ(em[0].y, -kPixels);  // notional space points up, the device down
}

TEST_F(FontTest, GlyphBitmapsAreFreeTypesMonoRendering) {
  for (char c : std::string("Ag.%W")) {
    HGLYPH glyph = FT_Get_Char_Index(ref(), static_cast<FT_ULong>(c));
    PVOID out = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(&font_->obj, FO_GLYPHBITS, 1, &glyph, &out), 1u);
    const auto* data = static_cast<const GLYPHDATA*>(out);
    const GLYPHBITS* bits = data->gdf.pgb;
    ASSERT_EQ(FT_Load_Glyph(ref(), glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    const FT_Bitmap& bitmap = ref()->glyph->bitmap;
    EXPECT_EQ(bits->sizlBitmap.cx, static_cast<LONG>(bitmap.width)) << c;
    EXPECT_EQ(bits->sizlBitmap.cy, static_cast<LONG>(bitmap.rows)) << c;
    EXPECT_EQ(bits->ptlOrigin.x, ref()->glyph->bitmap_left) << c;
    EXPECT_EQ(bits->ptlOrigin.y, -ref()->glyph->bitmap_top) << c;
    EXPECT_EQ(data->fxD, ref()->glyph->advance.x / 4) << c;
    const std::size_t row = (bitmap.width + 7) / 8;
    const BYTE* ours = reinterpret_cast<const BYTE*>(bits) + offsetof(GLYPHBITS, aj);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
      // Unused bits at a row's end are zero in both.
      EXPECT_EQ(std::memcmp(ours + y * row, bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, row), 0)
          << c << " row " << y;
    }
  }
  HGLYPH missing = 0xFFFFFF;
  PVOID out = nullptr;
  EXPECT_EQ(FONTOBJ_cGetGlyphs(&font_->obj, FO_GLYPHBITS, 1, &missing, &out), 0u);
  HGLYPH two[2] = {1, 2};
  EXPECT_EQ(FONTOBJ_cGetGlyphs(&font_->obj, FO_GLYPHBITS, 2, two, &out), 0u);
}

// FreeType's outline points, in 28.4 device space, per contour (on-curve points only for curves).
std::vector<std::vector<POINTFIX>> reference_contours(FT_Face face, HGLYPH glyph, bool on_curve_only) {
  FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
  const FT_Outline& outline = face->glyph->outline;
  std::vector<std::vector<POINTFIX>> contours;
  int start = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    contours.emplace_back();
    for (int i = start; i <= outline.contours[c]; ++i) {
      if (on_curve_only && !(outline.tags[i] & 1)) continue;
      const auto fix = [](FT_Pos v) { return static_cast<FIX>(v >= 0 ? (v + 2) / 4 : (v - 2) / 4); };
      contours.back().push_back({fix(outline.points[i].x), -fix(outline.points[i].y)});
    }
    start = outline.contours[c] + 1;
  }
  return contours;
}

// The path's figures: every point for straight figures, the end points of segments otherwise.
std::vector<std::vector<POINTFIX>> path_contours(PATHOBJ* ppo, bool ends_only) {
  std::vector<std::vector<POINTFIX>> figures;
  PATHOBJ_vEnumStart(ppo);
  PATHDATA data{};
  BOOL more = TRUE;
  while (more) {
    more = PATHOBJ_bEnum(ppo, &data);
    if (data.flags & PD_BEGINSUBPATH) figures.emplace_back();
    for (ULONG i = 0; i < data.count; ++i) {
      const bool start = (data.flags & PD_BEGINSUBPATH) && i == 0;
      const ULONG index = start ? 0 : i - ((data.flags & PD_BEGINSUBPATH) ? 1 : 0);
      if (ends_only && (data.flags & PD_BEZIERS) && !start && index % 3 != 2) continue;
      figures.back().push_back(data.pptfx[i]);
    }
    if (data.flags & PD_ENDSUBPATH) {
      EXPECT_TRUE(data.flags & PD_CLOSEFIGURE);
    }
  }
  return figures;
}

bool same(const std::vector<std::vector<POINTFIX>>& a, const std::vector<std::vector<POINTFIX>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (std::size_t j = 0; j < a[i].size(); ++j)
      if (a[i][j].x != b[i][j].x || a[i][j].y != b[i][j].y) return false;
  }
  return true;
}

TEST_F(FontTest, AStraightGlyphOutlineIsFreeTypesPointsInFixedPoint) {
  HGLYPH glyph = FT_Get_Char_Index(ref(), 'H');
  PVOID out = nullptr;
  ASSERT_EQ(FONTOBJ_cGetGlyphs(&font_->obj, FO_PATHOBJ, 1, &glyph, &out), 1u);
  PATHOBJ* ppo = static_cast<GLYPHDATA*>(out)->gdf.ppo;
  EXPECT_EQ(ppo->fl & PO_BEZIERS, 0u);
  EXPECT_TRUE(same(path_contours(ppo, false), reference_contours(ref(), glyph, false)));
}

TEST_F(FontTest, ACurvedGlyphOutlineHasBeziersThroughFreeTypesOnCurvePoints) {
  HGLYPH glyph = FT_Get_Char_Index(ref(), 'O');
  PVOID out = nullptr;
  ASSERT_EQ(FONTOBJ_cGetGlyphs(&font_->obj, FO_PATHOBJ, 1, &glyph, &out), 1u);
  PATHOBJ* ppo = static_cast<GLYPHDATA*>(out)->gdf.ppo;
  EXPECT_EQ(ppo->fl & PO_BEZIERS, PO_BEZIERS);
  const auto ours = path_contours(ppo, true);
  const auto theirs = reference_contours(ref(), glyph, true);
  ASSERT_EQ(ours.size(), theirs.size());
  // Every on-curve point of the font is a segment end of ours, in order; ours also end on the points
  // that TrueType implies between two control points.
  for (std::size_t i = 0; i < ours.size(); ++i) {
    std::size_t found = 0;
    for (const POINTFIX& p : ours[i])
      if (found < theirs[i].size() && p.x == theirs[i][found].x && p.y == theirs[i][found].y) ++found;
    EXPECT_EQ(found, theirs[i].size()) << "contour " << i;
    EXPECT_GT(ours[i].size(), theirs[i].size()) << "contour " << i;
  }
  RECTFX bounds{};
  PATHOBJ_vGetBounds(ppo, &bounds);
  EXPECT_LT(bounds.yTop, 0);  // above the base line
  EXPECT_GE(bounds.yBottom, -16);
}

TEST_F(FontTest, AStringAdvancesByTheGlyphsAdvances) {
  auto text = winplat::gdi::make_text(*font_, u"AV.", POINTL{100, 200});
  ASSERT_EQ(text->obj.cGlyphs, 3u);
  FT_Load_Glyph(ref(), FT_Get_Char_Index(ref(), 'A'), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
  const LONG advance_a = static_cast<LONG>((ref()->glyph->advance.x / 4 + 8) >> 4);
  EXPECT_EQ(text->obj.pgp[0].ptl.x, 100);
  EXPECT_EQ(text->obj.pgp[0].ptl.y, 200);
  EXPECT_EQ(text->obj.pgp[1].ptl.x, 100 + advance_a);
  EXPECT_EQ(text->obj.pgp[0].hg, FT_Get_Char_Index(ref(), 'A'));
  EXPECT_LT(text->obj.rclBkGround.top, 200);
  EXPECT_GT(text->obj.rclBkGround.bottom, 200);
  ULONG count = 0;
  GLYPHPOS* positions = nullptr;
  STROBJ_vEnumStart(&text->obj);
  EXPECT_FALSE(STROBJ_bEnum(&text->obj, &count, &positions));
  ASSERT_EQ(count, 3u);
  ASSERT_NE(positions[1].pgdf, nullptr);
  EXPECT_GT(positions[1].pgdf->pgb->sizlBitmap.cx, 0);
  EXPECT_FALSE(STROBJ_bEnum(&text->obj, &count, &positions));
  EXPECT_EQ(count, 0u);
}

TEST(OpenFont, RefusesSizesOutOfRange) {
  std::string error;
  EXPECT_EQ(winplat::gdi::open_font(FontRequest{u"DejaVu Sans", 0, 400, false, 600}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(winplat::gdi::open_font(FontRequest{u"DejaVu Sans", 40000, 400, false, 600}, &error), nullptr);
}

}  // namespace
