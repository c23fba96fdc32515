// GetGlyphOutlineW: one glyph of the selected font as an anti-aliased bitmap of 65 gray levels, from the same
// engine font that measures text, so that a caller who places glyphs by their cell advance lines them up as
// GetTextExtentPoint32W measures the string. Only the identity transform is offered.

#include <cstring>

#include "base/winerror.h"
#include "gdi/dc/realized_font.h"
#include "gdi/font_face.h"

using namespace winplat::gdi;
using namespace winplat::gdi::dc;

namespace {

constexpr BYTE kGrayLevels = 64;  // the highest level of GGO_GRAY8_BITMAP

DWORD failure(DWORD error) {
  SetLastError(error);
  return GDI_ERROR;
}

bool is_identity(const MAT2& m) {
  const auto value = [](const FIXED& f) { return (static_cast<LONG>(f.value) << 16) | f.fract; };
  return value(m.eM11) == 0x10000 && value(m.eM12) == 0 && value(m.eM21) == 0 && value(m.eM22) == 0x10000;
}

// FreeType's 256 coverage levels to 0..64, rounded.
BYTE gray_level(unsigned char coverage) { return static_cast<BYTE>((coverage * kGrayLevels + 127) / 255); }

}  // namespace

DWORD WINAPI GetGlyphOutlineW(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm, DWORD cjBuffer, LPVOID pvBuffer,
                              const MAT2* lpmat2) {
  auto dc = dc_of(hdc);
  if (!dc) return GDI_ERROR;
  if (!lpgm || !lpmat2) return failure(ERROR_INVALID_PARAMETER);
  if ((fuFormat != GGO_METRICS && fuFormat != GGO_GRAY8_BITMAP) || !is_identity(*lpmat2))
    return failure(ERROR_NOT_SUPPORTED);
  Font* font = realize_font(*dc);
  if (!font) return GDI_ERROR;
  const HGLYPH glyph = glyph_index(*font, static_cast<char32_t>(uChar));
  // The advance the text calls place this glyph by.
  const GLYPHDATA* placed = glyph_data(*font, FO_GLYPHBITS, glyph);
  const FT_Face face = font->face->face;
  if (!placed || FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return failure(ERROR_INVALID_PARAMETER);
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const bool blank = bitmap.width == 0 || bitmap.rows == 0;
  const std::size_t stride = (static_cast<std::size_t>(bitmap.width) + 3) / 4 * 4;
  const DWORD size = blank ? 0 : static_cast<DWORD>(stride * bitmap.rows);

  GLYPHMETRICS metrics{};
  // A blank glyph (a space) has a box of one pixel and no bits, as on Windows.
  metrics.gmBlackBoxX = blank ? 1 : bitmap.width;
  metrics.gmBlackBoxY = blank ? 1 : bitmap.rows;
  metrics.gmptGlyphOrigin = POINT{slot->bitmap_left, slot->bitmap_top};
  metrics.gmCellIncX = static_cast<short>((placed->fxD + 8) >> 4);
  metrics.gmCellIncY = 0;
  *lpgm = metrics;
  if (fuFormat == GGO_METRICS) return 0;
  if (!pvBuffer || cjBuffer == 0) return size;
  if (cjBuffer < size) return failure(ERROR_INSUFFICIENT_BUFFER);
  auto* out = static_cast<BYTE*>(pvBuffer);
  std::memset(out, 0, size);
  for (unsigned y = 0; y < (blank ? 0u : bitmap.rows); ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (unsigned x = 0; x < bitmap.width; ++x) out[y * stride + x] = gray_level(row[x]);
  }
  return size;
}
