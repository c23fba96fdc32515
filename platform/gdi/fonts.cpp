// Engine fonts: fontconfig picks the installed font, FreeType supplies metrics and glyphs.

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "base/winplat.h"
#include "gdi/font_face.h"

namespace winplat::gdi {
namespace {

std::string matched_file(const FontRequest& request, int* index, std::string* error) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    *error = "fontconfig cannot be initialised";
    return {};
  }
  FcPattern* pattern = FcPatternCreate();
  const std::string family = to_utf8(request.face);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp<int>(request.weight, 1, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  } else {
    *error = "no installed font matches \"" + family + "\"";
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

FWORD fword(long v) { return static_cast<FWORD>(std::clamp<long>(v, INT16_MIN, INT16_MAX)); }

// IFIMETRICS followed by the family, style and face names.
std::vector<std::uint64_t> build_ifi(FT_Face face) {
  const std::u16string family = from_utf8(face->family_name ? face->family_name : "");
  const std::u16string style = from_utf8(face->style_name ? face->style_name : "");
  const std::u16string full = style.empty() ? family : family + u" " + style;
  const std::size_t names = (family.size() + 1 + style.size() + 1 + full.size() + 1) * sizeof(WCHAR);
  const std::size_t size = sizeof(IFIMETRICS) + names;
  std::vector<std::uint64_t> block((size + 7) / 8, 0);
  auto* ifi = reinterpret_cast<IFIMETRICS*>(block.data());
  ifi->cjThis = static_cast<ULONG>(size);
  auto* text = reinterpret_cast<WCHAR*>(ifi + 1);
  const auto put = [&](PTRDIFF& offset, const std::u16string& s) {
    offset = static_cast<PTRDIFF>(reinterpret_cast<BYTE*>(text) - reinterpret_cast<BYTE*>(ifi));
    std::copy(s.begin(), s.end(), text);
    text += s.size() + 1;
  };
  put(ifi->dpwszFamilyName, family);
  put(ifi->dpwszStyleName, style);
  put(ifi->dpwszFaceName, full);
  ifi->dpwszUniqueName = ifi->dpwszFaceName;
  const bool bold = face->style_flags & FT_STYLE_FLAG_BOLD;
  const bool italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
  ifi->jWinCharSet = 0;  // ANSI_CHARSET
  ifi->usWinWeight = bold ? 700 : 400;
  ifi->flInfo = FM_INFO_TECH_TRUETYPE | FM_INFO_ARB_XFORMS | FM_INFO_1BPP | FM_INFO_RETURNS_OUTLINES |
                FM_INFO_RETURNS_BITMAPS | FM_INFO_RIGHT_HANDED |
                (FT_IS_FIXED_WIDTH(face) ? FM_INFO_CONSTANT_WIDTH : 0u);
  ifi->fsSelection = static_cast<USHORT>((bold ? FM_SEL_BOLD : 0) | (italic ? FM_SEL_ITALIC : 0) |
                                         (bold || italic ? 0 : FM_SEL_REGULAR));
  ifi->fwdUnitsPerEm = fword(face->units_per_EM);
  ifi->fwdLowestPPEm = 1;
  ifi->fwdWinAscender = ifi->fwdMacAscender = ifi->fwdTypoAscender = fword(face->ascender);
  ifi->fwdWinDescender = fword(-face->descender);
  ifi->fwdMacDescender = ifi->fwdTypoDescender = fword(face->descender);
  ifi->fwdMacLineGap = ifi->fwdTypoLineGap = fword(face->height - face->ascender + face->descender);
  ifi->fwdMaxCharInc = fword(face->max_advance_width);
  // The average width of the lower-case letters, as the font's own tables define it.
  long total = 0;
  for (char c = 'a'; c <= 'z'; ++c)
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_NO_SCALE) == 0) total += face->glyph->advance.x;
  ifi->fwdAveCharWidth = fword(total / 26);
  ifi->fwdUnderscoreSize = fword(face->underline_thickness);
  ifi->fwdUnderscorePosition = fword(face->underline_position);
  ifi->fwdStrikeoutSize = ifi->fwdUnderscoreSize;
  ifi->fwdStrikeoutPosition = fword(face->ascender / 3);
  ifi->chFirstChar = 0x20;
  ifi->chLastChar = 0xFF;
  ifi->chDefaultChar = '?';
  ifi->chBreakChar = ' ';
  ifi->wcFirstChar = 0x20;
  ifi->wcLastChar = 0xFFFF;
  ifi->wcDefaultChar = u'?';
  ifi->wcBreakChar = u' ';
  ifi->ptlBaseline = {1, 0};
  ifi->ptlAspect = {1, 1};
  ifi->ptlCaret = {0, 1};
  ifi->rclFontBox = {static_cast<LONG>(face->bbox.xMin), static_cast<LONG>(face->bbox.yMax),
                     static_cast<LONG>(face->bbox.xMax), static_cast<LONG>(face->bbox.yMin)};
  return block;
}

}  // namespace

FontFace::~FontFace() {
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

Font::Font() = default;
static_assert(std::is_standard_layout_v<Font>);
Font::~Font() = default;

Font* font_of(FONTOBJ* pfo) {
  auto* font = reinterpret_cast<Font*>(pfo);
  return font && font->tag == Tag::font ? font : nullptr;
}

std::unique_ptr<Font> open_font(const FontRequest& request, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  if (request.pixel_height <= 0 || request.pixel_height > 0x7FFF || request.resolution <= 0) {
    *error = "font size or resolution out of range";
    return nullptr;
  }
  int index = 0;
  const std::string file = matched_file(request, &index, error);
  if (file.empty()) return nullptr;
  auto face = std::make_shared<FontFace>();
  face->file = file;
  if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, file.c_str(), index, &face->face) != 0 ||
      FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(request.pixel_height)) != 0) {
    *error = "FreeType cannot open " + file;
    return nullptr;
  }
  auto font = std::make_unique<Font>();
  FT_Face ft = face->face;
  font->face = std::move(face);
  font->ifi = build_ifi(ft);
  FONTOBJ& obj = font->obj;
  static std::atomic<ULONG> next_uniq{0};
  obj.iUniq = ++next_uniq;
  obj.iFace = 1;
  obj.cxMax = static_cast<ULONG>((ft->size->metrics.max_advance + 63) / 64);
  obj.flFontType = FO_TYPE_TRUETYPE | (request.italic && !(ft->style_flags & FT_STYLE_FLAG_ITALIC) ? FO_SIM_ITALIC : 0u);
  obj.sizLogResPpi = {request.resolution, request.resolution};
  obj.ulStyleSize = static_cast<ULONG>((request.pixel_height * 72 + request.resolution / 2) / request.resolution);
  // Notional space (font units, y up) to device space (pixels, y down).
  const FLOATL scale = static_cast<FLOATL>(request.pixel_height) / static_cast<FLOATL>(ft->units_per_EM);
  font->notional_to_device.m = XFORML{scale, 0, 0, -scale, 0, 0};
  return font;
}

HGLYPH glyph_index(Font& font, char32_t character) {
  return FT_Get_Char_Index(font.face->face, static_cast<FT_ULong>(character));
}

}  // namespace winplat::gdi

using namespace winplat::gdi;

IFIMETRICS* WINAPI FONTOBJ_pifi(FONTOBJ* pfo) {
  Font* font = font_of(pfo);
  return font ? reinterpret_cast<IFIMETRICS*>(font->ifi.data()) : nullptr;
}

XFORMOBJ* WINAPI FONTOBJ_pxoGetXform(FONTOBJ* pfo) {
  Font* font = font_of(pfo);
  return font ? &font->notional_to_device.obj : nullptr;
}

ULONG WINAPI FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg, PVOID* ppvGlyph) {
  Font* font = font_of(pfo);
  // One glyph a call, as drivers ask.
  if (!font || cGlyph != 1 || !phg || !ppvGlyph) return 0;
  GLYPHDATA* data = glyph_data(*font, iMode, *phg);
  if (!data) return 0;
  *ppvGlyph = data;
  return 1;
}
