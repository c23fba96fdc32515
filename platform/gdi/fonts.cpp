// Engine fonts: fontconfig picks the installed font, FreeType supplies metrics and glyphs.

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "base/winplat.h"
#include "gdi/font_face.h"
#include "gdi/wingdi.h"

namespace winplat::gdi {
namespace {

// What fontconfig answered for one face: its file and index in it, or why there is none.
struct FaceMatch {
  std::string file;
  int index = 0;
  std::string error;
};

// The dialog font names, and Tahoma that setup windows draw in, stand for one fixed face of the core DejaVu
// set, so that their text measures the same on every machine: regular or bold, never the oblique cut (italic
// is slanted from the upright face).
constexpr std::u16string_view kDialogFaces[] = {u"MS Shell Dlg", u"MS Shell Dlg 2", u"Tahoma"};
constexpr char16_t kDialogFamily[] = u"DejaVu Sans";

FaceMatch ask_fontconfig(const std::string& family, int weight, bool italic) {
  FaceMatch found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    found.error = "fontconfig cannot be initialised";
    return found;
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    found.file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
  } else {
    found.error = "no installed font matches \"" + family + "\"";
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

struct FaceCache {
  std::mutex lock;
  std::map<std::tuple<std::u16string, int, bool>, FaceMatch> faces;
  unsigned long lookups = 0;
};

FaceCache& face_cache() {
  static FaceCache instance;
  return instance;
}

// fontconfig is asked once per face (family, weight, slant) in a process: its answer cannot change while
// the process runs, and asking costs a scan of the font configuration.
FaceMatch matched_face(const FontRequest& request) {
  std::u16string family = request.face;
  int weight = std::clamp<int>(request.weight, 1, 1000);
  bool italic = request.italic;
  const auto is_family = [&family](std::u16string_view name) { return equal_ignoring_case(family, name); };
  if (std::any_of(std::begin(kDialogFaces), std::end(kDialogFaces), is_family)) {
    family = kDialogFamily;
    weight = weight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    italic = false;
  }
  FaceCache& cache = face_cache();
  std::lock_guard guard(cache.lock);
  const auto key = std::make_tuple(fold_case(family), weight, italic);
  const auto known = cache.faces.find(key);
  if (known != cache.faces.end()) return known->second;
  ++cache.lookups;
  return cache.faces.emplace(key, ask_fontconfig(to_utf8(family), weight, italic)).first->second;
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

// Rounds font units at an em of `em` pixels to whole pixels.
LONG pixels(long units, LONG em, FT_UShort units_per_em) {
  return static_cast<LONG>(std::lround(static_cast<double>(units) * em / units_per_em));
}

// The em and the character cell the request asks for. A cell height picks the em whose ascent and descent
// fill it; the descent then takes what the rounded ascent leaves, so the cell is exactly as asked.
FontCell cell_of(FT_Face face, const FontRequest& request) {
  const long ascender = face->ascender, descender = -face->descender;
  FontCell cell;
  cell.em = request.height_is_cell
                ? std::max<LONG>(1, static_cast<LONG>(std::lround(static_cast<double>(request.pixel_height) *
                                                                  face->units_per_EM / (ascender + descender))))
                : request.pixel_height;
  cell.ascent = pixels(ascender, cell.em, face->units_per_EM);
  cell.descent = request.height_is_cell ? request.pixel_height - cell.ascent
                                        : pixels(descender, cell.em, face->units_per_EM);
  return cell;
}

}  // namespace

unsigned long fontconfig_lookups() {
  FaceCache& cache = face_cache();
  std::lock_guard guard(cache.lock);
  return cache.lookups;
}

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
  const FaceMatch match = matched_face(request);
  if (match.file.empty()) {
    *error = match.error;
    return nullptr;
  }
  auto face = std::make_shared<FontFace>();
  face->file = match.file;
  if (FT_Init_FreeType(&face->library) != 0 ||
      FT_New_Face(face->library, match.file.c_str(), match.index, &face->face) != 0) {
    *error = "FreeType cannot open " + match.file;
    return nullptr;
  }
  FT_Face ft = face->face;
  auto font = std::make_unique<Font>();
  font->cell = cell_of(ft, request);
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(font->cell.em)) != 0) {
    *error = "FreeType cannot scale " + match.file;
    return nullptr;
  }
  const bool simulated_italic = request.italic && !(ft->style_flags & FT_STYLE_FLAG_ITALIC);
  if (simulated_italic) {
    // The upright face slanted as an oblique cut would be: x moves right by a fifth of the height.
    FT_Matrix slant{0x10000, 0x0366A, 0, 0x10000};
    FT_Set_Transform(ft, &slant, nullptr);
  }
  font->face = std::move(face);
  font->ifi = build_ifi(ft);
  FONTOBJ& obj = font->obj;
  static std::atomic<ULONG> next_uniq{0};
  obj.iUniq = ++next_uniq;
  obj.iFace = 1;
  obj.cxMax = static_cast<ULONG>((ft->size->metrics.max_advance + 63) / 64);
  obj.flFontType = FO_TYPE_TRUETYPE | (simulated_italic ? FO_SIM_ITALIC : 0u);
  obj.sizLogResPpi = {request.resolution, request.resolution};
  obj.ulStyleSize = static_cast<ULONG>((font->cell.em * 72 + request.resolution / 2) / request.resolution);
  // Notional space (font units, y up) to device space (pixels, y down).
  const FLOATL scale = static_cast<FLOATL>(font->cell.em) / static_cast<FLOATL>(ft->units_per_EM);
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
