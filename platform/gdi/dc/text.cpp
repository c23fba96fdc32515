// Text: ExtTextOutW, TextOutW, GetTextExtentPoint32W and GetTextMetricsW with the selected font, realized by the
// engine at the device's resolution. Escapement and orientation are not applied: text runs along the x axis.

#include <cmath>
#include <cstring>

#include "base/trace.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "gdi/dc/mapping.h"
#include "gdi/dc/realized_font.h"
#include "gdi/dc/region_ops.h"
#include "gdi/dc/render.h"
#include "gdi/dc/logical_palettes.h"
#include "gdi/dc/window_records.h"

using namespace winplat;
using namespace winplat::gdi;
using namespace winplat::gdi::dc;

namespace {

BOOL invalid() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Places the glyphs by the caller's advances (logical units, one per UTF-16 unit) instead of the font's.
void apply_advances(Text& text, const DcState& state, const INT* dx, UINT count) {
  const double scale = mapping_of(state).scale_x;
  const LONG origin = text.positions.empty() ? 0 : text.positions.front().ptl.x;
  double advance = 0;
  std::size_t unit = 0;
  for (GLYPHPOS& position : text.positions) {
    position.ptl.x = origin + static_cast<LONG>(std::lround(advance));
    const bool pair = unit + 1 < count && text.characters[unit] >= 0xD800 && text.characters[unit] < 0xDC00;
    for (std::size_t i = 0; i < (pair ? 2u : 1u) && unit < count; ++i) advance += dx[unit++] * scale;
  }
  text.obj.rclBkGround.right = origin + static_cast<LONG>(std::lround(advance));
  text.obj.flAccel &= ~SO_FLAG_DEFAULT_PLACEMENT;
}

// Moves the text from its base line's left end to where the alignment puts the reference point.
void align(Text& text, UINT alignment, LONG origin_x, LONG origin_y) {
  RECTL& box = text.obj.rclBkGround;
  const LONG width = box.right - origin_x;
  LONG dx = 0, dy = 0;
  if ((alignment & TA_CENTER) == TA_CENTER)
    dx = -width / 2;
  else if (alignment & TA_RIGHT)
    dx = -width;
  if ((alignment & TA_BASELINE) == TA_BASELINE)
    dy = 0;
  else if (alignment & TA_BOTTOM)
    dy = origin_y - box.bottom;
  else
    dy = origin_y - box.top;
  for (GLYPHPOS& position : text.positions) {
    position.ptl.x += dx;
    position.ptl.y += dy;
  }
  box = RECTL{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

RECTL united(const RECTL& a, const RECTL& b) {
  return RECTL{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A window's context logs the text with the box its extent gives from (x, y) and the text colour.
bool record_text(HDC hdc, const char* operation, int x, int y, LPCWSTR text, UINT count) {
  const auto dc = dc_of(hdc);
  if (!dc || !dc->window || (count > 0 && !text)) return false;
  SIZE extent{0, 0};
  GetTextExtentPoint32W(hdc, text, static_cast<int>(count), &extent);
  return record_on_window(*dc, operation, RECT{x, y, x + extent.cx, y + extent.cy}, resolve_color(*dc, dc->state.text_color),
                          nullptr, std::u16string_view(text ? text : u"", count));
}

}  // namespace

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                        const INT* lpDx) {
  if (record_text(hdc, "ExtTextOut", x, y, lpString, c)) return TRUE;
  auto dc = drawing_dc_of(hdc);
  if (!dc) return FALSE;
  if ((c > 0 && !lpString) || c > (1u << 16)) return invalid();
  if (options & ETO_GLYPH_INDEX) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  Font* font = realize_font(*dc);
  if (!font) return FALSE;
  const bool update = (dc->state.text_align & TA_UPDATECP) != 0;
  const POINT reference = update ? dc->state.position : POINT{x, y};
  const POINTL origin = to_device(dc->state, reference);
  auto text = make_text(*font, std::u16string_view(lpString ? lpString : u"", c), origin);
  if (lpDx) apply_advances(*text, dc->state, lpDx, c);
  const LONG width = text->obj.rclBkGround.right - origin.x;
  align(*text, dc->state.text_align, origin.x, origin.y);
  if (update) {
    const double scale = mapping_of(dc->state).scale_x;
    dc->state.position.x += static_cast<LONG>(std::lround(width / scale));
  }

  std::optional<RECTL> opaque;
  if ((options & ETO_OPAQUE) && lprect)
    opaque = to_device(dc->state, *lprect);
  else if (dc->state.bk_mode == OPAQUE && c > 0)
    opaque = text->obj.rclBkGround;
  const RECTL bounds = opaque ? united(*opaque, text->obj.rclBkGround) : text->obj.rclBkGround;

  // ETO_CLIPPED narrows the clip region for this call only.
  const auto clip_before = dc->state.clip;
  if ((options & ETO_CLIPPED) && lprect) {
    const SIZEL size = surface_size(*dc);
    const std::vector<RECTL> box = region_from({to_device(dc->state, *lprect)});
    dc->state.clip = combine_regions(dc->state.clip.value_or(std::vector<RECTL>{RECTL{0, 0, size.cx, size.cy}}), box, RGN_AND);
  }
  DrawRecords records(*dc);
  const bool visible = records.clip_to(bounds);
  dc->state.clip = clip_before;
  if (!visible) return TRUE;
  Brush* fore = records.solid(dc->state.text_color);
  Brush* background = opaque ? records.solid(dc->state.bk_color) : nullptr;
  RECTL opaque_rect = opaque.value_or(RECTL{});
  const RECTL& box = text->obj.rclBkGround;
  std::vector<RECTL> lines =
      decoration_rects(*dc, *font, box.left, box.right, text->positions.empty() ? 0 : text->positions.front().ptl.y);
  return records.canvas().text_out(*text, records.clip(), lines.empty() ? nullptr : lines.data(),
                                   opaque ? &opaque_rect : nullptr, *fore, background, records.brush_origin(),
                                   R2_COPYPEN | (R2_COPYPEN << 8));
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  if (c < 0) return invalid();
  if (record_text(hdc, "TextOut", x, y, lpString, static_cast<UINT>(c))) return TRUE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  if (!psizl || c < 0 || (c > 0 && !lpString)) return invalid();
  Font* font = realize_font(*dc);
  if (!font) return FALSE;
  auto text = make_text(*font, std::u16string_view(lpString ? lpString : u"", static_cast<std::size_t>(c)), POINTL{0, 0});
  const Mapping m = mapping_of(dc->state);
  psizl->cx = static_cast<LONG>(std::lround(text->obj.rclBkGround.right / std::fabs(m.scale_x)));
  psizl->cy = static_cast<LONG>(std::lround(dc->font_metrics.tmHeight / std::fabs(m.scale_y)));
  return TRUE;
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  if (!lptm) return invalid();
  if (!realize_font(*dc)) return FALSE;
  // Device units to the logical units of the current mapping.
  const Mapping m = mapping_of(dc->state);
  const auto across = [&](LONG v) { return static_cast<LONG>(std::lround(v / std::fabs(m.scale_x))); };
  const auto down = [&](LONG v) { return static_cast<LONG>(std::lround(v / std::fabs(m.scale_y))); };
  TEXTMETRICW tm = dc->font_metrics;
  for (LONG* v : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading})
    *v = down(*v);
  for (LONG* v : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang}) *v = across(*v);
  *lptm = tm;
  return TRUE;
}
