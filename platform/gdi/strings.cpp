// String objects: a run of glyphs with their device positions, enumerated with their glyph data.

#include <algorithm>

#include "base/winplat.h"
#include "gdi/font_face.h"

namespace winplat::gdi {

Text* text_of(STROBJ* pstro) {
  auto* text = reinterpret_cast<Text*>(pstro);
  return text && text->tag == Tag::text ? text : nullptr;
}
static_assert(std::is_standard_layout_v<Text>);

std::unique_ptr<Text> make_text(Font& font, std::u16string_view characters, POINTL origin) {
  auto text = std::make_unique<Text>();
  text->font = &font;
  text->characters.assign(characters);
  FIX x = origin.x * 16;
  RECTL box{origin.x, origin.y, origin.x, origin.y};
  const LONG ascent = font.cell.ascent;
  const LONG descent = font.cell.descent;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    char32_t c = characters[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < characters.size() && characters[i + 1] >= 0xDC00 &&
        characters[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (characters[++i] - 0xDC00);
    const HGLYPH glyph = glyph_index(font, c);
    text->positions.push_back(GLYPHPOS{glyph, nullptr, POINTL{(x + 8) >> 4, origin.y}});
    const GLYPHDATA* data = glyph_data(font, FO_GLYPHBITS, glyph);
    x += data ? data->fxD : 0;
  }
  box.right = (x + 8) >> 4;
  box.top = origin.y - ascent;
  box.bottom = origin.y + descent;
  STROBJ& obj = text->obj;
  obj.cGlyphs = static_cast<ULONG>(text->positions.size());
  obj.flAccel = SO_HORIZONTAL | SO_FLAG_DEFAULT_PLACEMENT;
  obj.rclBkGround = box;
  obj.pgp = text->positions.data();
  obj.pwszOrg = text->characters.data();
  return text;
}

}  // namespace winplat::gdi

using namespace winplat::gdi;

void WINAPI STROBJ_vEnumStart(STROBJ* pstro) {
  if (Text* text = text_of(pstro)) text->enumerated = false;
}

BOOL WINAPI STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos) {
  Text* text = text_of(pstro);
  if (!text || !pc || !ppgpos) return FALSE;
  if (text->enumerated) {
    *pc = 0;
    *ppgpos = nullptr;
    return FALSE;
  }
  // All glyphs in one batch, each with its glyph data in the form the driver chose.
  for (GLYPHPOS& pos : text->positions) {
    GLYPHDATA* data = glyph_data(*text->font, text->glyph_mode, pos.hg);
    pos.pgdf = data ? &data->gdf : nullptr;
  }
  text->enumerated = true;
  *pc = static_cast<ULONG>(text->positions.size());
  *ppgpos = text->positions.data();
  return FALSE;
}
