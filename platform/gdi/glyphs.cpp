// Glyphs of an engine font: 1 bpp bitmaps and outlines as paths, made once per glyph and kept with the font.

#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

#include "gdi/font_face.h"

namespace winplat::gdi {
namespace {

// 26.6 to 28.4, rounded; y turns downward.
FIX fix_x(double v) { return static_cast<FIX>(v >= 0 ? (v + 2) / 4 : (v - 2) / 4); }
POINTFIX device_point(double x, double y) { return {fix_x(x), -fix_x(y)}; }

// A contour's last line back to its start is left to the figure's closing, as in any closed figure.
struct OutlineWalk {
  PathBuilder builder;
  FT_Vector start{};
  FT_Vector last{};
  bool open = false;
  bool line_home_pending = false;

  void flush() {
    if (line_home_pending) builder.line_to(device_point(static_cast<double>(start.x), static_cast<double>(start.y)));
    line_home_pending = false;
  }
  void close() {
    line_home_pending = false;
    if (open) builder.close_figure();
    open = false;
  }
};

int walk_move(const FT_Vector* to, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  walk->close();
  walk->builder.move_to(device_point(static_cast<double>(to->x), static_cast<double>(to->y)));
  walk->start = walk->last = *to;
  walk->open = true;
  return 0;
}

int walk_line(const FT_Vector* to, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  walk->flush();
  if (to->x == walk->start.x && to->y == walk->start.y) {
    walk->line_home_pending = true;
  } else {
    walk->builder.line_to(device_point(static_cast<double>(to->x), static_cast<double>(to->y)));
  }
  walk->last = *to;
  return 0;
}

// A quadratic segment is the cubic with control points two thirds of the way to its control point.
int walk_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  walk->flush();
  const double x0 = static_cast<double>(walk->last.x), y0 = static_cast<double>(walk->last.y);
  const double cx = static_cast<double>(control->x), cy = static_cast<double>(control->y);
  const double x3 = static_cast<double>(to->x), y3 = static_cast<double>(to->y);
  walk->builder.bezier_to(device_point(x0 + 2 * (cx - x0) / 3, y0 + 2 * (cy - y0) / 3),
                          device_point(x3 + 2 * (cx - x3) / 3, y3 + 2 * (cy - y3) / 3), device_point(x3, y3));
  walk->last = *to;
  return 0;
}

int walk_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  walk->flush();
  walk->builder.bezier_to(device_point(static_cast<double>(c1->x), static_cast<double>(c1->y)),
                          device_point(static_cast<double>(c2->x), static_cast<double>(c2->y)),
                          device_point(static_cast<double>(to->x), static_cast<double>(to->y)));
  walk->last = *to;
  return 0;
}

// GLYPHBITS from a rendered mono bitmap: rows of (width + 7) / 8 bytes, MSB first.
std::vector<std::uint64_t> glyph_bits(const FT_GlyphSlot slot) {
  const FT_Bitmap& bitmap = slot->bitmap;
  const std::size_t row = (bitmap.width + 7) / 8;
  const std::size_t size = offsetof(GLYPHBITS, aj) + std::max<std::size_t>(row * bitmap.rows, 1);
  std::vector<std::uint64_t> block((size + 7) / 8, 0);
  auto* bits = reinterpret_cast<GLYPHBITS*>(block.data());
  bits->ptlOrigin = {slot->bitmap_left, -slot->bitmap_top};
  bits->sizlBitmap = {static_cast<LONG>(bitmap.width), static_cast<LONG>(bitmap.rows)};
  BYTE* out = reinterpret_cast<BYTE*>(bits) + offsetof(GLYPHBITS, aj);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const unsigned char* in = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::memcpy(out + y * row, in, row);
  }
  return block;
}

}  // namespace

std::unique_ptr<Path> outline_path(const FT_Outline& outline) {
  OutlineWalk walk;
  FT_Outline_Funcs funcs{walk_move, walk_line, walk_conic, walk_cubic, 0, 0};
  FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &walk);
  walk.close();
  return walk.builder.finish();
}

GLYPHDATA* glyph_data(Font& font, ULONG mode, HGLYPH glyph) {
  if (mode != FO_GLYPHBITS && mode != FO_PATHOBJ) return nullptr;
  const ULONG key = (mode == FO_PATHOBJ ? 0x80000000u : 0u) | glyph;
  for (auto& [k, entry] : font.glyphs)
    if (k == key) return &entry->data;
  FT_Face face = font.face->face;
  if (glyph >= static_cast<HGLYPH>(face->num_glyphs) ||
      FT_Load_Glyph(face, glyph, mode == FO_PATHOBJ ? kOutlineLoadFlags : kBitmapLoadFlags) != 0)
    return nullptr;
  const FT_GlyphSlot slot = face->glyph;
  if (mode == FO_PATHOBJ && slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
  auto entry = std::make_unique<GlyphEntry>();
  GLYPHDATA& data = entry->data;
  data.hg = glyph;
  const FT_Glyph_Metrics& m = slot->metrics;
  data.fxD = fix_x(static_cast<double>(slot->advance.x));
  data.fxA = fix_x(static_cast<double>(m.horiBearingX));
  data.fxAB = fix_x(static_cast<double>(m.horiBearingX + m.width));
  data.fxInkTop = fix_x(static_cast<double>(m.horiBearingY));
  data.fxInkBottom = fix_x(static_cast<double>(m.horiBearingY - m.height));
  data.ptqD.x.QuadPart = static_cast<LONGLONG>(data.fxD) << 28;
  if (mode == FO_PATHOBJ) {
    entry->path = outline_path(slot->outline);
    data.gdf.ppo = &entry->path->obj;
    data.rclInk = {static_cast<LONG>(m.horiBearingX >> 6), static_cast<LONG>(-((m.horiBearingY + 63) >> 6)),
                   static_cast<LONG>((m.horiBearingX + m.width + 63) >> 6),
                   static_cast<LONG>(-((m.horiBearingY - m.height) >> 6))};
  } else {
    entry->bits = glyph_bits(slot);
    auto* bits = reinterpret_cast<GLYPHBITS*>(entry->bits.data());
    data.gdf.pgb = bits;
    data.rclInk = {bits->ptlOrigin.x, bits->ptlOrigin.y, bits->ptlOrigin.x + bits->sizlBitmap.cx,
                   bits->ptlOrigin.y + bits->sizlBitmap.cy};
  }
  font.glyphs.emplace_back(key, std::move(entry));
  return &font.glyphs.back().second->data;
}

}  // namespace winplat::gdi
