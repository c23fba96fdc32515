// Realizing logical fonts: LOGFONT heights to the engine font's em or cell, and the text metrics of the result.
// Heights follow GDI: negative is the em height, positive the character cell, 0 the default of twelve points.

#include "gdi/dc/realized_font.h"

#include <cmath>
#include <cstring>

#include "base/trace.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "gdi/dc/mapping.h"
#include "gdi/font_face.h"

namespace winplat::gdi::dc {
namespace {

constexpr LONG kScreenDpi = 96;

LONG resolution_of(const DeviceContext& dc) {
  return dc.device ? static_cast<LONG>(dc.device->gdi_info().ulLogPixelsY) : kScreenDpi;
}

const IFIMETRICS& ifi_of(const Font& font) { return *reinterpret_cast<const IFIMETRICS*>(font.ifi.data()); }

// Font units (the face's design grid) to whole device pixels at the font's em.
LONG pixels(const Font& font, long units) {
  return static_cast<LONG>(std::lround(static_cast<double>(units) * font.cell.em / font.face->face->units_per_EM));
}

TEXTMETRICW metrics_of(const Font& font, const LOGFONTW& logfont, LONG dpi) {
  const FT_Face face = font.face->face;
  const IFIMETRICS& ifi = ifi_of(font);
  TEXTMETRICW tm{};
  tm.tmAscent = font.cell.ascent;
  tm.tmDescent = font.cell.descent;
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = tm.tmHeight - font.cell.em;
  tm.tmExternalLeading = std::max<LONG>(0, pixels(font, face->height - face->ascender + face->descender));
  tm.tmAveCharWidth = pixels(font, ifi.fwdAveCharWidth);
  tm.tmMaxCharWidth = pixels(font, face->max_advance_width);
  tm.tmWeight = logfont.lfWeight ? logfont.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = dpi;
  tm.tmFirstChar = ifi.wcFirstChar;
  tm.tmLastChar = ifi.wcLastChar;
  tm.tmDefaultChar = ifi.wcDefaultChar;
  tm.tmBreakChar = ifi.wcBreakChar;
  tm.tmItalic = logfont.lfItalic ? 1 : 0;
  tm.tmUnderlined = logfont.lfUnderline ? 1 : 0;
  tm.tmStruckOut = logfont.lfStrikeOut ? 1 : 0;
  const BYTE pitch = FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH;
  tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | pitch | (logfont.lfPitchAndFamily & 0xF0));
  // The default character set is the machine's, ANSI here.
  tm.tmCharSet = logfont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logfont.lfCharSet;
  return tm;
}

std::unique_ptr<Font> open(const LOGFONTW& logfont, LONG height, LONG dpi) {
  FontRequest request;
  if (logfont.lfFaceName[0]) request.face = logfont.lfFaceName;
  request.pixel_height = std::max<LONG>(height, 1);
  request.height_is_cell = logfont.lfHeight > 0;
  request.weight = logfont.lfWeight ? logfont.lfWeight : FW_NORMAL;
  request.italic = logfont.lfItalic != 0;
  request.resolution = dpi;
  std::string error;
  auto font = open_font(request, &error);
  if (!font) OutputDebugStringW(from_utf8("font: " + error + "\n").c_str());
  return font;
}

}  // namespace

Font* realize_font(DeviceContext& dc) {
  const auto object = std::dynamic_pointer_cast<FontObject>(dc.state.font.object);
  const LOGFONTW logfont = object ? object->logfont : LOGFONTW{};
  const LONG dpi = resolution_of(dc);
  const double scale = std::fabs(mapping_of(dc.state).scale_y);
  const LONG height = logfont.lfHeight == 0 ? dpi * 12 / 72
                                            : static_cast<LONG>(std::lround(std::fabs(logfont.lfHeight * scale)));
  if (dc.font && dc.font_height == height && std::memcmp(&dc.font_logfont, &logfont, sizeof logfont) == 0)
    return dc.font.get();
  dc.font = open(logfont, height, dpi);
  dc.font_logfont = logfont;
  dc.font_height = height;
  if (!dc.font) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  dc.font_metrics = metrics_of(*dc.font, logfont, dpi);
  return dc.font.get();
}

std::vector<RECTL> decoration_rects(const DeviceContext& dc, const Font& font, LONG left, LONG right, LONG baseline) {
  std::vector<RECTL> rects;
  if (left >= right) return rects;
  const IFIMETRICS& ifi = ifi_of(font);
  // The face gives each line's centre above the base line and its thickness; a line is at least a pixel.
  const auto line = [&](FWORD position, FWORD size) {
    const LONG thickness = std::max<LONG>(1, pixels(font, size));
    const LONG top = baseline - pixels(font, position) - thickness / 2;
    rects.push_back(RECTL{left, top, right, top + thickness});
  };
  if (dc.font_logfont.lfUnderline) line(ifi.fwdUnderscorePosition, ifi.fwdUnderscoreSize);
  if (dc.font_logfont.lfStrikeOut) line(ifi.fwdStrikeoutPosition, ifi.fwdStrikeoutSize);
  if (!rects.empty()) rects.push_back(RECTL{0, 0, 0, 0});
  return rects;
}

}  // namespace winplat::gdi::dc
