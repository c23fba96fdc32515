// Gray glyph bitmaps of the selected font (GetGlyphOutlineW), and Tahoma as the dialog font's fixed face.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/winerror.h"
#include "gdi/wingdi.h"
#include "testing/machine_root_fixture.h"

namespace {

// Identity transform in FIXED values (fraction, integer): 1.0 on the diagonal and 0 elsewhere.
constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// A memory context with a font selected, both released at the end.
class FontDc {
 public:
  // A negative height asks for the character height and a positive one for the cell height; every
  // font is requested at PROOF_QUALITY.
  FontDc(const char16_t* face, int height, int weight = FW_NORMAL) : dc_(CreateCompatibleDC(nullptr)) {
    font_ = CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, face);
    SelectObject(dc_, font_);
  }
  // The DC is deleted before the font, so the font is no longer selected anywhere when it is
  // released.
  ~FontDc() {
    DeleteDC(dc_);
    DeleteObject(font_);
  }
  // Copying is forbidden because a copy would delete the same handles a second time.
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  HDC dc() const { return dc_; }
  // Width in pixels of the text in the selected font. A failing call is recorded as a test failure
  // and yields 0.
  LONG extent(std::u16string_view text) const {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
  }
  TEXTMETRICW metrics() const {
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc_, &tm));
    return tm;
  }

 private:
  HDC dc_;
  HFONT font_;
};

using GlyphOutlineTest = winplat::testing::MachineRootTest;

// Rows of a gray bitmap are padded to 4 bytes, so a black box 7 pixels wide takes 8 bytes a row.
// Each glyph's advance must equal the extent of that single character, and the advances together
// must equal the extent of the whole string.
TEST_F(GlyphOutlineTest, GrayGlyphsHave65LevelsAndTheAdvancesTheTextCallsMeasure) {
  FontDc font(u"Tahoma", -13);
  const TEXTMETRICW tm = font.metrics();
  LONG advances = 0;
  BYTE darkest = 0;
  for (char16_t c : std::u16string(u"AgW1\u00e9%")) {
    SCOPED_TRACE(static_cast<int>(c));
    GLYPHMETRICS metrics{};
    const DWORD size = GetGlyphOutlineW(font.dc(), c, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &kIdentity);
    ASSERT_NE(size, GDI_ERROR);
    const DWORD stride = (metrics.gmBlackBoxX + 3) / 4 * 4;
    EXPECT_EQ(size, stride * metrics.gmBlackBoxY);
    EXPECT_EQ(metrics.gmCellIncX, font.extent(std::u16string(1, c)));
    EXPECT_EQ(metrics.gmCellIncY, 0);
    // The black box lies within the cell: above the base line by at most the ascent, below by the descent.
    EXPECT_LE(metrics.gmptGlyphOrigin.y, tm.tmAscent);
    EXPECT_GE(metrics.gmptGlyphOrigin.y - static_cast<LONG>(metrics.gmBlackBoxY), -tm.tmDescent);
    advances += metrics.gmCellIncX;

    // 8 guard bytes of 0xEE after the reported size reveal any write past it.
    std::vector<BYTE> bits(size + 8, 0xEE);
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), c, GGO_GRAY8_BITMAP, &metrics, size, bits.data(), &kIdentity), size);
    EXPECT_TRUE(std::all_of(bits.begin() + size, bits.end(), [](BYTE b) { return b == 0xEE; })) << "wrote past";
    bits.resize(size);
    darkest = std::max(darkest, *std::max_element(bits.begin(), bits.end()));
    // Gray levels run from 0 to 64, 65 in all; some pixel strictly between them shows that edges
    // are anti-aliased.
    EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](BYTE b) { return b <= 64; }));
    EXPECT_TRUE(std::any_of(bits.begin(), bits.end(), [](BYTE b) { return b > 0 && b < 64; })) << "anti-aliased";
    // The padding of each row stays clear.
    for (DWORD y = 0; y < metrics.gmBlackBoxY; ++y)
      for (DWORD x = metrics.gmBlackBoxX; x < stride; ++x) EXPECT_EQ(bits[y * stride + x], 0);
  }
  EXPECT_EQ(advances, font.extent(u"AgW1\u00e9%"));
  EXPECT_EQ(darkest, 64) << "a stem is fully covered";
}

// A space returns 0 bytes yet reports a 1 x 1 box and its advance. GGO_METRICS also returns 0 and
// fills only the metrics.
TEST_F(GlyphOutlineTest, ABlankGlyphHasNoBitsAndAOnePixelBox) {
  FontDc font(u"Tahoma", -13);
  GLYPHMETRICS metrics{};
  EXPECT_EQ(GetGlyphOutlineW(font.dc(), u' ', GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &kIdentity), 0u);
  EXPECT_EQ(metrics.gmBlackBoxX, 1u);
  EXPECT_EQ(metrics.gmBlackBoxY, 1u);
  EXPECT_EQ(metrics.gmCellIncX, font.extent(u" "));
  GLYPHMETRICS only{};
  EXPECT_EQ(GetGlyphOutlineW(font.dc(), u'A', GGO_METRICS, &only, 0, nullptr, &kIdentity), 0u);
  EXPECT_EQ(only.gmCellIncX, font.extent(u"A"));
}

// Only the identity matrix and the 8-bit gray format are offered. A missing matrix is a bad
// parameter, a doubled matrix and format 1 are not supported, and 4 bytes are too few for the W.
TEST_F(GlyphOutlineTest, RefusesWhatItDoesNotOffer) {
  FontDc font(u"Tahoma", -13);
  GLYPHMETRICS metrics{};
  BYTE small[4] = {};
  const MAT2 doubled{{0, 2}, {0, 0}, {0, 0}, {0, 2}};
  struct Case {
    const char* what;
    UINT format;
    const MAT2* matrix;
    DWORD size;
    DWORD error;
  };
  for (const Case& c : {Case{"no matrix", GGO_GRAY8_BITMAP, nullptr, 0, ERROR_INVALID_PARAMETER},
                        Case{"a scaling matrix", GGO_GRAY8_BITMAP, &doubled, 0, ERROR_NOT_SUPPORTED},
                        Case{"a one-bit bitmap", 1u, &kIdentity, 0, ERROR_NOT_SUPPORTED},
                        Case{"a buffer too small", GGO_GRAY8_BITMAP, &kIdentity, sizeof small, ERROR_INSUFFICIENT_BUFFER}}) {
    SCOPED_TRACE(c.what);
    SetLastError(0);
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), u'W', c.format, &metrics, c.size, small, c.matrix), GDI_ERROR);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A null DC fails too; its last error isn't checked.
  EXPECT_EQ(GetGlyphOutlineW(nullptr, u'W', GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &kIdentity), GDI_ERROR);
}

// Tahoma, whichever case its name is written in, must measure exactly like MS Shell Dlg at the
// same height. The dialog font is asked for bold at FW_SEMIBOLD or above and normal below it, so
// FW_MEDIUM compares with normal and FW_HEAVY with bold.
TEST_F(GlyphOutlineTest, TahomaMeasuresAsTheDialogFontOnEveryMachine) {
  struct Case {
    int height;
    int weight;
  };
  for (const Case& c : {Case{-13, FW_MEDIUM}, Case{-11, FW_NORMAL}, Case{13, FW_HEAVY}, Case{-16, FW_BOLD}}) {
    SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.weight));
    FontDc tahoma(u"Tahoma", c.height, c.weight), lower(u"tahoma", c.height, c.weight);
    FontDc dialog(u"MS Shell Dlg", c.height, c.weight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL);
    const TEXTMETRICW a = tahoma.metrics(), b = dialog.metrics();
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmAscent, b.tmAscent);
    EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
    for (const char16_t* text : {u"Welcome to the Installation Wizard", u"Printer 1234 (Copy 2)"}) {
      EXPECT_EQ(tahoma.extent(text), dialog.extent(text));
      EXPECT_EQ(lower.extent(text), dialog.extent(text));
    }
  }
  // Bold is wider than regular, so the weight reaches the face.
  FontDc regular(u"Tahoma", -13, FW_MEDIUM), heavy(u"Tahoma", -13, FW_HEAVY);
  EXPECT_LT(regular.extent(u"Wizard"), heavy.extent(u"Wizard"));
}

}  // namespace
