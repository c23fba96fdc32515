// Bitmap text: each glyph as a 1-bit PCL raster image at its place, with the glyph's two colours as the
// image's palette, cut to the clip.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "raster/raster_output.h"
#include "text_device.h"

namespace {

using motor_testing::HpglPoint;
using motor_testing::PrintData;
using motor_testing::PrintItem;
using text_testing::ClipRegion;
using text_testing::Font;
using text_testing::FreeTypeReference;
using text_testing::kBlack;
using text_testing::OpenFont;
using text_testing::SolidBrush;
using text_testing::Text;
using Rgb = std::array<std::uint8_t, 3>;

constexpr LONG kBitmapFontPixels = 40;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;  // device colour: red in bits 16-23

// FreeType's mono rendering of one glyph.
struct MonoGlyph {
  LONG left = 0;  // from the glyph origin
  LONG top = 0;   // from the base line, upwards
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> bits;  // rows of (width + 7) / 8 bytes
  bool Ink(int x, int y) const {
    return (bits[static_cast<std::size_t>(y * ((width + 7) / 8) + x / 8)] >> (7 - x % 8) & 1) != 0;
  }
};

MonoGlyph RenderMono(FT_Face face, HGLYPH glyph) {
  MonoGlyph mono;
  if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
    ADD_FAILURE() << "FreeType cannot render glyph " << glyph;
    return mono;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  mono.left = face->glyph->bitmap_left;
  mono.top = face->glyph->bitmap_top;
  mono.width = static_cast<int>(bitmap.width);
  mono.rows = static_cast<int>(bitmap.rows);
  const int row_bytes = (mono.width + 7) / 8;
  for (int y = 0; y < mono.rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    mono.bits.insert(mono.bits.end(), row, row + row_bytes);
  }
  return mono;
}

class GlyphBitmapTest : public text_testing::TextDeviceTest {
 protected:
  void SetUp() override {
    TextDeviceTest::SetUp();
    font_ = OpenFont(kBitmapFontPixels);
    ASSERT_NE(font_, nullptr);
    MakeRasterFont(*font_);
    reference_ = std::make_unique<FreeTypeReference>(*font_, kBitmapFontPixels);
    pdev()->Definition->PFlags &= ~kPlotOpaqueGlyphs;
    pdev()->Definition->MFlags &= ~kModelPrinterScalesBitmaps;
  }
  std::unique_ptr<Text> MakeText(std::u16string_view characters, POINTL origin) {
    return winplat::gdi::make_text(*font_, characters, origin);
  }
  // The output of a drawing, with PCL left for HP-GL/2 again as the next vector drawing would.
  PrintData TakeImages() {
    LeavePclMode(pdev());
    return TakeText();
  }
  // The HP-GL/2 pen at each entry into PCL at the pen: where each image begins.
  static std::vector<HpglPoint> ImageCorners(const PrintData& data) {
    std::vector<HpglPoint> corners;
    HpglPoint pen;
    for (const PrintItem& item : data.items) {
      if (item.kind == PrintItem::Kind::kHpgl) {
        const auto& command = data.hpgl[item.index];
        if (command.mnemonic == "PE" && !command.points.empty()) pen = command.points.back().position;
      } else if (item.kind == PrintItem::Kind::kPcl) {
        const auto& command = data.pcl[item.index];
        if (command.Name() == "%A" && command.Number() == 1) corners.push_back(pen);
      }
    }
    return corners;
  }
  // The image at entry `origin` (from 1) shows the glyph's pixels from (dx, dy) on in the text colour.
  static void ExpectGlyphImage(const PrintData& data, int origin, const MonoGlyph& glyph, int dx, int dy, int width,
                               int height, Rgb ink, Rgb paper) {
    const motor_testing::RgbImage image = motor_testing::RenderRaster(data.raster, width, height, 0, origin);
    int mismatches = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb expected = glyph.Ink(x + dx, y + dy) ? ink : paper;
        if (image.At(x, y) != expected) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << "image " << origin;
  }
  std::unique_ptr<Font> font_;
  std::unique_ptr<FreeTypeReference> reference_;
};

TEST_F(GlyphBitmapTest, GlyphsAreFreeTypesMonoBitmapsAtTheirPlaces) {
  auto text = MakeText(u"Ag", POINTL{300, 400});
  ASSERT_TRUE(Draw(*text, nullptr, kBlack));
  const PrintData data = TakeImages();
  const std::vector<HpglPoint> corners = ImageCorners(data);
  ASSERT_EQ(corners.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const MonoGlyph glyph = RenderMono(reference_->face(), text->positions[k].hg);
    const POINTL at = text->positions[k].ptl;
    EXPECT_EQ(corners[k], (HpglPoint{at.x + glyph.left, at.y - glyph.top}));
    ExpectGlyphImage(data, static_cast<int>(k + 1), glyph, 0, 0, glyph.width, glyph.rows, Rgb{0, 0, 0},
                     Rgb{255, 255, 255});
  }
  const auto sizes = data.PclCommands("*rS");
  ASSERT_EQ(sizes.size(), 2u);
}

TEST_F(GlyphBitmapTest, TheClipCutsGlyphs) {
  auto text = MakeText(u"A", POINTL{300, 400});
  const MonoGlyph glyph = RenderMono(reference_->face(), text->positions[0].hg);
  const LONG left = 300 + glyph.left;
  const LONG top = 400 - glyph.top;
  ClipRegion clip({RECTL{left + 5, top + 3, left + 1000, top + glyph.rows - 2}});
  ASSERT_TRUE(Draw(*text, clip.obj(), kBlack));
  const PrintData data = TakeImages();
  const std::vector<HpglPoint> corners = ImageCorners(data);
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_EQ(corners[0], (HpglPoint{left + 5, top + 3}));
  const auto widths = data.PclCommands("*rS");
  const auto heights = data.PclCommands("*rT");
  ASSERT_EQ(widths.size(), 1u);
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_EQ(widths[0]->Number(), glyph.width - 5);
  EXPECT_EQ(heights[0]->Number(), glyph.rows - 5);
  ExpectGlyphImage(data, 1, glyph, 5, 3, glyph.width - 5, glyph.rows - 5, Rgb{0, 0, 0}, Rgb{255, 255, 255});
}

TEST_F(GlyphBitmapTest, EmptyGlyphsWriteNoRaster) {
  auto space = MakeText(u" ", POINTL{300, 400});
  ASSERT_TRUE(Draw(*space, nullptr, kBlack));
  PrintData data = TakeImages();
  EXPECT_TRUE(data.raster.rows().empty());
  EXPECT_TRUE(data.PclCommands("*rA").empty());

  // The engine's own form of an empty glyph: one clear pixel. One set pixel is drawn.
  auto text = MakeText(u"x", POINTL{300, 400});
  GLYPHDATA* glyph = winplat::gdi::glyph_data(*font_, FO_GLYPHBITS, text->positions[0].hg);
  ASSERT_NE(glyph, nullptr);
  glyph->gdf.pgb->sizlBitmap = SIZEL{1, 1};
  glyph->gdf.pgb->aj[0] = 0x00;
  ASSERT_TRUE(Draw(*text, nullptr, kBlack));
  data = TakeImages();
  EXPECT_TRUE(data.raster.rows().empty());
  glyph->gdf.pgb->aj[0] = 0x80;
  ASSERT_TRUE(Draw(*text, nullptr, kBlack));
  data = TakeImages();
  EXPECT_EQ(data.raster.rows().size(), 1u);
}

TEST_F(GlyphBitmapTest, WhiteTextKeepsItsPaletteApartFromThePaper) {
  struct Case {
    const char* name;
    bool opaque_glyphs;  // PFlags 0x20
    std::uint32_t colour;
    Rgb paper;
    Rgb ink;
    int merge;  // the "MC" operation
  };
  // Each case's palette differs from the one before, so that each is sent.
  const Case cases[] = {
      {"opaque red", true, kRed, {255, 255, 255}, {255, 0, 0}, 0xCC},
      {"black", false, kBlack, {255, 255, 255}, {0, 0, 0}, 0xCC},
      {"white over black with OR", false, kWhite, {0, 0, 0}, {255, 255, 255}, 0xEE},
      {"opaque white becomes near white", true, kWhite, {255, 255, 255}, {255, 255, 254}, 0xCC},
      {"red", false, kRed, {255, 255, 255}, {255, 0, 0}, 0xCC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.opaque_glyphs) {
      pdev()->Definition->PFlags |= kPlotOpaqueGlyphs;
    } else {
      pdev()->Definition->PFlags &= ~kPlotOpaqueGlyphs;
    }
    pdev()->MergeMode = -1;  // unknown, as at a page start
    auto text = MakeText(u"H", POINTL{300, 400});
    ASSERT_TRUE(Draw(*text, nullptr, c.colour));
    const PrintData data = TakeImages();
    ASSERT_FALSE(data.raster.rows().empty());
    const motor_testing::RasterFormat& format =
        data.raster.formats()[static_cast<std::size_t>(data.raster.rows()[0].format)];
    EXPECT_EQ(format.palette[0], c.paper);
    EXPECT_EQ(format.palette[1], c.ink);
    const auto merges = data.Commands("MC");
    ASSERT_EQ(merges.size(), 1u);
    if (c.merge == 0xCC) {
      EXPECT_EQ(merges[0]->numbers, (std::vector<double>{0}));
    } else {
      EXPECT_EQ(merges[0]->numbers, (std::vector<double>{1, static_cast<double>(c.merge)}));
    }
  }
}

TEST_F(GlyphBitmapTest, TheTextColourWordsAreRestored) {
  pdev()->RasterState->TextBackColour = 0x123456;
  pdev()->RasterState->TextForeColour = 0x654321;
  auto text = MakeText(u"Ag", POINTL{300, 400});
  ASSERT_TRUE(Draw(*text, nullptr, kRed));
  EXPECT_EQ(pdev()->RasterState->TextBackColour, 0x123456u);
  EXPECT_EQ(pdev()->RasterState->TextForeColour, 0x654321u);
}

TEST_F(GlyphBitmapTest, FixedPitchGlyphsStepFromTheFirstPosition) {
  constexpr LONG kX = 300, kY = 400;
  auto text = MakeText(u"HHH", POINTL{kX, kY});
  const MonoGlyph glyph = RenderMono(reference_->face(), text->positions[0].hg);
  struct Case {
    const char* name;
    ULONG increment;
    FLONG accel;
    std::vector<RECTL> clip;
    std::vector<LONG> drawn_at;  // x of the glyph positions drawn
  };
  const Case cases[] = {
      {"increment", 60, SO_HORIZONTAL, {}, {kX, kX + 60, kX + 120}},
      {"bitmap width", 0, SO_HORIZONTAL | SO_CHAR_INC_EQUAL_BM_BASE, {}, {kX, kX + glyph.width, kX + 2 * glyph.width}},
      // The second glyph falls outside the clip; the third keeps its place.
      {"second clipped",
       60,
       SO_HORIZONTAL,
       {{kX + 110, 0, kX + 400, 1000}, {kX - 50, 0, kX + 50, 1000}},
       {kX, kX + 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (GLYPHPOS& p : text->positions) p.ptl = POINTL{kX, kY};
    text->obj.rclBkGround = RECTL{kX - 400, kY - 400, kX + 400, kY + 400};
    text->obj.ulCharInc = c.increment;
    text->obj.flAccel = c.accel;
    std::unique_ptr<ClipRegion> clip = c.clip.empty() ? nullptr : std::make_unique<ClipRegion>(c.clip);
    ASSERT_TRUE(Draw(*text, clip ? clip->obj() : nullptr, kBlack));
    const std::vector<HpglPoint> corners = ImageCorners(TakeImages());
    std::vector<std::int64_t> xs;
    for (const HpglPoint& corner : corners) xs.push_back(corner.x - glyph.left);
    std::vector<std::int64_t> expected(c.drawn_at.begin(), c.drawn_at.end());
    EXPECT_EQ(xs, expected);
  }
}

TEST_F(GlyphBitmapTest, TheBackgroundAndExtraRectanglesAreFilledBeforeTheGlyphs) {
  auto text = MakeText(u"Ag", POINTL{300, 400});
  RECTL opaque{280, 350, 400, 420};
  RECTL extra[] = {{300, 405, 360, 408}, {300, 380, 360, 382}, {0, 0, 0, 0}};
  SolidBrush fore(kBlack);
  SolidBrush back(kRed);
  ASSERT_TRUE(DrvTextOut(surface(), &text->obj, &font_->obj, nullptr, extra, &opaque, fore.obj(), back.obj(), nullptr,
                         text_testing::kMixCopyPen));
  const PrintData data = TakeImages();
  const auto fills = data.Commands("RR");
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0]->numbers, (std::vector<double>{120, 70}));
  EXPECT_EQ(fills[1]->numbers, (std::vector<double>{60, 3}));
  EXPECT_EQ(fills[2]->numbers, (std::vector<double>{60, 2}));
  const auto entries = data.PclCommands("%A");
  ASSERT_FALSE(entries.empty());
  EXPECT_LT(fills[2]->offset, entries[0]->offset);
  EXPECT_EQ(ImageCorners(data).size(), 2u);
}

}  // namespace
