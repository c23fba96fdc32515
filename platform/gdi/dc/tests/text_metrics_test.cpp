// Text metrics and extents of memory contexts against FreeType's own numbers for the DejaVu faces: a negative
// height is the em, a positive one the character cell; ascent and descent are the face's, rounded to pixels;
// widths add the hinted advances of monochrome glyphs. Also the one fontconfig question per face, and the
// italic and underlined forms of a font.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/winplat.h"
#include "gdi/font_face.h"
#include "gdi/wingdi.h"
#include "gdi/winddi.h"
#include "testing/machine_root_fixture.h"

namespace {

// Where fonts-dejavu-core installs its faces.
const std::string kFontFolder = "/usr/share/fonts/truetype/dejavu/";

class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& file) {
    FT_Init_FreeType(&library_);
    if (FT_New_Face(library_, (kFontFolder + file).c_str(), 0, &face_) != 0) face_ = nullptr;
  }
  ~FreeTypeFace() {
    if (face_) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
  FT_Face operator->() const { return face_; }
  explicit operator bool() const { return face_ != nullptr; }

  LONG pixels(long units, LONG em) const {
    return static_cast<LONG>(std::lround(static_cast<double>(units) * em / face_->units_per_EM));
  }
  // The width of a text at an em: the hinted advances of its glyphs as monochrome text renders them.
  LONG width(LONG em, std::u16string_view text) const {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(em));
    long total = 0;
    for (char16_t c : text) {
      EXPECT_EQ(FT_Load_Char(face_, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
      total += face_->glyph->advance.x;
    }
    return static_cast<LONG>((total + 32) >> 6);
  }
  // The average advance of the lower-case letters, in font units.
  long lower_case_average() const {
    long total = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
      FT_Load_Char(face_, static_cast<FT_ULong>(c), FT_LOAD_NO_SCALE);
      total += face_->glyph->advance.x;
    }
    return total / 26;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

struct MetricsCase {
  const char16_t* face;
  LONG height;
  LONG weight;
  const char* file;  // the face file the request must end at
};

class TextMetricsTest : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    if (dc_) DeleteDC(dc_);
    for (HGDIOBJ font : fonts_) DeleteObject(font);
  }
  // A memory context (96 dpi) with a new font selected.
  HDC with_font(const char16_t* face, LONG height, LONG weight = FW_NORMAL, bool italic = false,
                bool underline = false, bool strike_out = false) {
    if (!dc_) dc_ = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(height, 0, 0, 0, weight, italic, underline, strike_out, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    fonts_.push_back(font);
    SelectObject(dc_, font);
    return dc_;
  }
  static SIZE extent(HDC dc, std::u16string_view text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size));
    return size;
  }
  static TEXTMETRICW metrics(HDC dc) {
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc, &tm));
    return tm;
  }

  HDC dc_ = nullptr;
  std::vector<HGDIOBJ> fonts_;
};

TEST_F(TextMetricsTest, MetricsAndExtentsAreFreeTypesNumbersForTheFace) {
  const MetricsCase cases[] = {
      {u"DejaVu Sans", -13, FW_NORMAL, "DejaVuSans.ttf"},
      {u"DejaVu Sans", -40, FW_BOLD, "DejaVuSans-Bold.ttf"},
      {u"DejaVu Sans", 16, FW_NORMAL, "DejaVuSans.ttf"},
      {u"DejaVu Serif", 24, FW_NORMAL, "DejaVuSerif.ttf"},
      // The dialog font is the one core sans face, regular or bold, whatever weight is asked.
      {u"MS Shell Dlg", -11, FW_NORMAL, "DejaVuSans.ttf"},
      {u"MS Shell Dlg", -11, 200, "DejaVuSans.ttf"},
      {u"ms shell dlg 2", 20, FW_BOLD, "DejaVuSans-Bold.ttf"},
  };
  const std::u16string_view texts[] = {u"Hello, World", u"MWiil 0123", u"\u00C4rger \u00FCber \u00D6l"};
  for (const MetricsCase& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.face) + " " + std::to_string(c.height));
    std::string error;
    const LONG request = std::abs(c.height);
    auto engine = winplat::gdi::open_font({c.face, request, c.weight, false, 96, c.height > 0}, &error);
    ASSERT_NE(engine, nullptr) << error;
    EXPECT_EQ(engine->face->file, kFontFolder + c.file);

    const FreeTypeFace face(c.file);
    ASSERT_TRUE(face);
    const long ascender = face->ascender, descender = -face->descender;
    const LONG em = c.height < 0 ? -c.height
                                 : static_cast<LONG>(std::lround(static_cast<double>(c.height) * face->units_per_EM /
                                                                 (ascender + descender)));
    const LONG ascent = face.pixels(ascender, em);
    const LONG descent = c.height < 0 ? face.pixels(descender, em) : c.height - ascent;

    HDC dc = with_font(c.face, c.height, c.weight);
    const TEXTMETRICW tm = metrics(dc);
    EXPECT_EQ(tm.tmAscent, ascent);
    EXPECT_EQ(tm.tmDescent, descent);
    EXPECT_EQ(tm.tmHeight, ascent + descent);
    if (c.height > 0) {
      EXPECT_EQ(tm.tmHeight, c.height);
    }
    EXPECT_EQ(tm.tmInternalLeading, ascent + descent - em);
    EXPECT_EQ(tm.tmExternalLeading, std::max<LONG>(0, face.pixels(face->height - ascender - descender, em)));
    EXPECT_EQ(tm.tmAveCharWidth, face.pixels(face.lower_case_average(), em));
    EXPECT_EQ(tm.tmMaxCharWidth, face.pixels(face->max_advance_width, em));
    EXPECT_EQ(tm.tmWeight, c.weight);
    EXPECT_EQ(tm.tmDigitizedAspectY, 96);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_FIXED_PITCH), TMPF_TRUETYPE | TMPF_FIXED_PITCH);
    EXPECT_EQ(tm.tmItalic | tm.tmUnderlined | tm.tmStruckOut, 0);
    for (std::u16string_view text : texts) {
      const SIZE size = extent(dc, text);
      EXPECT_EQ(size.cx, face.width(em, text)) << winplat::to_utf8(text);
      EXPECT_EQ(size.cy, tm.tmHeight);
    }
  }
}

TEST_F(TextMetricsTest, FontconfigIsAskedOncePerFaceForEveryContextAndThePrintEngine) {
  // Sizes, contexts and engine fonts of one face (family, weight, slant) share one answer.
  with_font(u"DejaVu Sans Mono", -10, FW_BOLD, true);
  extent(dc_, u"first");
  const unsigned long asked = winplat::gdi::fontconfig_lookups();
  for (LONG height : {-12, 14, -30}) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(height, 0, 0, 0, FW_BOLD, TRUE, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"dejavu sans mono");
    SelectObject(dc, font);
    extent(dc, u"again");
    DeleteDC(dc);
    DeleteObject(font);
  }
  std::string error;
  EXPECT_NE(winplat::gdi::open_font({u"DejaVu Sans Mono", 50, FW_BOLD, true, 600}, &error), nullptr) << error;
  EXPECT_EQ(winplat::gdi::fontconfig_lookups(), asked);
  // Another slant is another face.
  with_font(u"DejaVu Sans Mono", -10, FW_BOLD, false);
  extent(dc_, u"upright");
  EXPECT_LE(winplat::gdi::fontconfig_lookups(), asked + 1);
}

TEST_F(TextMetricsTest, AnItalicDialogFontSlantsTheUprightFaceAndKeepsItsAdvances) {
  const SIZE upright = extent(with_font(u"MS Shell Dlg", -40), u"Italic text");
  HDC dc = with_font(u"MS Shell Dlg", -40, FW_NORMAL, true);
  EXPECT_NE(metrics(dc).tmItalic, 0);
  const SIZE italic = extent(dc, u"Italic text");
  EXPECT_EQ(italic.cx, upright.cx);
  EXPECT_EQ(italic.cy, upright.cy);

  std::string error;
  auto straight = winplat::gdi::open_font({u"MS Shell Dlg", 40, FW_NORMAL, false, 96}, &error);
  auto slanted = winplat::gdi::open_font({u"MS Shell Dlg", 40, FW_NORMAL, true, 96}, &error);
  ASSERT_TRUE(straight && slanted) << error;
  EXPECT_EQ(slanted->face->file, kFontFolder + "DejaVuSans.ttf");
  EXPECT_TRUE(slanted->obj.flFontType & FO_SIM_ITALIC);
  // An upright stem becomes a parallelogram: its ink leans right by about a fifth of its height.
  const auto ink = [](winplat::gdi::Font& font) {
    const GLYPHDATA* data = winplat::gdi::glyph_data(font, FO_GLYPHBITS, winplat::gdi::glyph_index(font, U'l'));
    return data ? data->gdf.pgb->sizlBitmap : SIZEL{};
  };
  const SIZEL stem = ink(*straight), leaning = ink(*slanted);
  EXPECT_EQ(leaning.cy, stem.cy);
  EXPECT_NEAR(leaning.cx - stem.cx, stem.cy * 0x0366A / 0x10000, 2);
}

TEST_F(TextMetricsTest, UnderlineAndStrikeOutAreReportedAndDrawnUnderTheWholeRun) {
  HDC dc = with_font(u"DejaVu Sans", -30, FW_NORMAL, false, true, true);
  const TEXTMETRICW tm = metrics(dc);
  EXPECT_NE(tm.tmUnderlined, 0);
  EXPECT_NE(tm.tmStruckOut, 0);
  EXPECT_EQ(extent(dc, u"i i").cx, extent(with_font(u"DejaVu Sans", -30), u"i i").cx);

  // Drawn into a white 32-bit bitmap: the line rows are black from the run's start to its end, also in the
  // gap between the letters, which stays white without the lines.
  constexpr int kWidth = 120, kHeight = 60, kX = 10, kY = 5;
  const auto draw = [&](bool lines) {
    HDC target = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::memset(bits, 0xFF, kWidth * kHeight * 4);
    SelectObject(target, bitmap);
    HFONT font = CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, lines, lines, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
    SelectObject(target, font);
    SetBkMode(target, TRANSPARENT);
    EXPECT_TRUE(TextOutW(target, kX, kY, u"i i", 3));
    std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                      static_cast<const std::uint32_t*>(bits) + kWidth * kHeight);
    DeleteDC(target);
    DeleteObject(bitmap);
    DeleteObject(font);
    return pixels;
  };
  const auto plain = draw(false), decorated = draw(true);
  const FreeTypeFace face("DejaVuSans.ttf");
  const LONG baseline = kY + tm.tmAscent;
  const LONG width = extent(dc, u"i i").cx;
  for (const auto& [position, thickness] : {std::pair{face->underline_position, face->underline_thickness},
                                            std::pair{FT_Short(face->ascender / 3), face->underline_thickness}}) {
    const LONG line = std::max<LONG>(1, face.pixels(thickness, 30));
    const LONG top = baseline - face.pixels(position, 30) - line / 2;
    SCOPED_TRACE("line at row " + std::to_string(top));
    for (LONG y = top; y < top + line; ++y) {
      for (LONG x = kX; x < kX + width; ++x) EXPECT_EQ(decorated[y * kWidth + x] & 0xFFFFFF, 0u) << x << "," << y;
      EXPECT_EQ(decorated[y * kWidth + kX + width] & 0xFFFFFF, 0xFFFFFFu);
    }
    // The middle of the space between the two letters.
    const LONG gap = kX + extent(dc, u"i").cx + extent(dc, u" ").cx / 2;
    EXPECT_EQ(plain[top * kWidth + gap] & 0xFFFFFF, 0xFFFFFFu);
  }
}

}  // namespace
