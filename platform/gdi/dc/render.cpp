// Engine records of a drawing call from the device context's state.

#include "gdi/dc/render.h"

#include <algorithm>

#include "gdi/dc/logical_palettes.h"
#include "gdi/dc/mapping.h"
#include "gdi/dc/region_ops.h"

namespace winplat::gdi::dc {
namespace {

// The engine's own 8 x 8 hatches, for a driver that gives none: set bits draw the hatch colour.
BYTE hatch_row(ULONG hatch, int y) {
  // falling moves one bit right per row (row 0 0x80, row 7 0x01) and rising moves one bit left
  // (row 0 0x01, row 7 0x80), together forming the two diagonals.
  const BYTE falling = static_cast<BYTE>(0x80u >> y);
  const BYTE rising = static_cast<BYTE>(0x01u << y);
  switch (hatch) {
    // Only the top row is filled, so tiled patterns give one line every 8 pixels.
    case HS_HORIZONTAL: return y == 0 ? 0xFF : 0x00;
    case HS_VERTICAL: return 0x80;
    case HS_FDIAGONAL: return falling;
    case HS_BDIAGONAL: return rising;
    // The top row plus the leftmost bit of each row make the grid.
    case HS_CROSS: return y == 0 ? 0xFF : 0x80;
    // Any other hatch value draws both diagonals, e.g. row 0 gives 0x81.
    default: return static_cast<BYTE>(falling | rising);
  }
}

ULONG join_of(DWORD style) {
  switch (style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: return JOIN_BEVEL;
    case PS_JOIN_MITER: return JOIN_MITER;
    // Any join other than bevel or miter becomes round.
    default: return JOIN_ROUND;
  }
}

ULONG cap_of(DWORD style) {
  switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: return ENDCAP_SQUARE;
    case PS_ENDCAP_FLAT: return ENDCAP_BUTT;
    // Any cap other than square or flat becomes round.
    default: return ENDCAP_ROUND;
  }
}

// Dash and gap lengths of the standard styles, in units of the line width (geometric) or style steps
// (cosmetic).
std::vector<float> standard_style(DWORD kind) {
  switch (kind) {
    case PS_DASH: return {3, 1};
    case PS_DOT: return {1, 1};
    case PS_DASHDOT: return {3, 1, 1, 1};
    case PS_DASHDOTDOT: return {3, 1, 1, 1, 1, 1};
    // Solid and every other kind have no dashes.
    default: return {};
  }
}

}  // namespace

DrawRecords::DrawRecords(DeviceContext& dc) : dc_(dc) {
  // A device takes precedence; the selected bitmap is used only without one.
  if (dc.device) {
    target_palette_ = dc.device->dev_info().hpalDefault;
  } else if (const auto bitmap = dc.bitmap()) {
    bitmap_ = std::make_unique<BitmapSurface>(*bitmap, nullptr, nullptr);
    // If the bitmap cannot be wrapped, no canvas is made and target_palette_ stays null, so
    // clip_to refuses to draw.
    if (bitmap_->valid()) {
      bitmap_canvas_ = std::make_unique<EngineCanvas>(bitmap_->object());
      target_palette_ = bitmap_->palette();
    }
  }
  const Mapping m = mapping_of(dc.state);
  // The mapping has only scale and offset, so the transform has no rotation or shear terms.
  xform_.m = XFORML{static_cast<FLOATL>(m.scale_x), 0, 0, static_cast<FLOATL>(m.scale_y),
                    static_cast<FLOATL>(m.offset_x), static_cast<FLOATL>(m.offset_y)};
  // The brush origin is in device pixels, as SetBrushOrgEx gives it.
  brush_origin_ = POINTL{dc.state.brush_origin.x, dc.state.brush_origin.y};
}

DrawRecords::~DrawRecords() {
  // Brushes and colour translations, which point at the hatch surfaces and the mono palette, go
  // before those are deleted.
  brushes_.clear();
  xlates_.clear();
  patterns_.clear();
  for (HSURF hatch : hatches_) EngDeleteSurface(hatch);
  if (mono_palette_) EngDeletePalette(mono_palette_);
}

ULONG DrawRecords::target_format() const {
  // The format is 0 when the device has no surface or the bitmap has no canvas.
  if (dc_.device) return dc_.device->surface() ? dc_.device->surface()->iBitmapFormat : 0;
  return bitmap_canvas_ ? bitmap_->object()->iBitmapFormat : 0;
}

bool DrawRecords::clip_to(const RECTL& bounds) {
  if (!dc_.device && !bitmap_canvas_) return false;  // a bitmap the engine cannot draw on
  const SIZEL size = surface_size(dc_);
  const RECTL surface{0, 0, size.cx, size.cy};
  if (!dc_.state.clip) {
    // With no clip region and bounds wholly on the surface, the clip is the trivial surface
    // rectangle and only empty bounds fail, e.g. {10, 10, 10, 20} on a 100 x 100 surface returns
    // false.
    const bool inside = bounds.left >= 0 && bounds.top >= 0 && bounds.right <= size.cx && bounds.bottom <= size.cy;
    if (inside) {
      set_trivial(clip_, surface);
      return bounds.left < bounds.right && bounds.top < bounds.bottom;
    }
  }
  // Otherwise the visible area is the clip region cut to the surface, or the surface alone when
  // there is no clip region, and bounds must overlap it.
  const std::vector<RECTL> visible = combine_regions(dc_.state.clip.value_or(std::vector<RECTL>{surface}), {surface}, RGN_AND);
  if (combine_regions(visible, {bounds}, RGN_AND).empty()) return false;
  set_region(clip_, visible);
  return true;
}

Brush* DrawRecords::keep(std::unique_ptr<Brush> brush) {
  brushes_.push_back(std::move(brush));
  // The returned pointer stays valid for the whole call, because the vector owns each brush
  // through a unique_ptr and growth does not move them.
  return brushes_.back().get();
}

Brush* DrawRecords::solid(COLORREF color) {
  auto brush = std::make_unique<Brush>();
  brush->rgb = resolve_color(dc_, color);
  brush->background_rgb = resolve_color(dc_, dc_.state.bk_color);
  const auto palette = palette_object(target_palette_);
  // With a palette the solid colour is the device's palette index for the RGB; without one it is
  // the RGB value itself.
  brush->obj.iSolidColor = palette ? device_color(*palette, brush->rgb) : brush->rgb;
  return keep(std::move(brush));
}

Brush* DrawRecords::brush_from(const BrushObject& object) {
  if (object.style == BS_NULL) return nullptr;
  if (object.style == BS_SOLID) return solid(object.color);
  Brush* brush = solid(object.color);
  // All bits set marks the brush as a pattern brush, so its pattern and colour translation are
  // used instead of a single colour.
  brush->obj.iSolidColor = 0xFFFFFFFFu;
  const HPALETTE device_palette = target_palette_;
  if (object.style == BS_HATCHED) {
    brush->hatch = object.hatch;
    // The driver's own hatch surface is used when it has one; otherwise the engine builds an 8 x 8
    // monochrome surface.
    brush->pattern = dc_.device ? dc_.device->hatch_surface(object.hatch) : nullptr;
    if (!brush->pattern) {
      brush->pattern = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{8, 8}, 4, BMF_1BPP, BMF_TOPDOWN, nullptr));
      // Surfaces made here are remembered so that the destructor deletes them.
      hatches_.push_back(brush->pattern);
      if (SURFOBJ* so = EngLockSurface(brush->pattern)) {
        // Eight 1-bit pixels fill one byte, so only the first byte of each scan line is written.
        for (int y = 0; y < 8; ++y) static_cast<BYTE*>(so->pvScan0)[y * so->lDelta] = hatch_row(object.hatch, y);
        EngUnlockSurface(so);
      }
    }
    // Index 0 is the background, index 1 the hatch.
    ULONG colors[2] = {resolve_color(dc_, dc_.state.bk_color), resolve_color(dc_, object.color)};
    if (mono_palette_) EngDeletePalette(mono_palette_);
    mono_palette_ = EngCreatePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
    // The translation maps the two-entry palette onto the target's palette; it is stored in
    // xlates_, so the brush's pointer lives as long as this object.
    xlates_.push_back(make_xlate(palette_object(mono_palette_), palette_object(device_palette)));
    brush->xlate = &xlates_.back()->obj;
    return brush;
  }
  // A monochrome device bitmap takes the text colour for its 0 bits and the background colour for its 1 bits.
  const COLORREF mono[2] = {resolve_color(dc_, dc_.state.text_color), resolve_color(dc_, dc_.state.bk_color)};
  // The pattern is translated to the target palette; monochrome patterns also get the text and
  // background colours.
  patterns_.push_back(std::make_unique<BitmapSurface>(*object.pattern, device_palette,
                                                      object.monochrome_pattern ? mono : nullptr));
  // A pattern that cannot be wrapped returns null, the same result as BS_NULL, so nothing is
  // filled.
  if (!patterns_.back()->valid()) return nullptr;
  brush->pattern = patterns_.back()->handle();
  brush->xlate = patterns_.back()->xlate();
  return brush;
}

Brush* DrawRecords::fill() {
  // If the selected object is not a BrushObject, the cast yields null and there is no fill.
  const auto object = std::dynamic_pointer_cast<BrushObject>(dc_.state.brush.object);
  return object ? brush_from(*object) : nullptr;
}

void DrawRecords::make_line(const PenObject& pen) {
  const DWORD kind = pen.kind();
  // A wide pen made by CreatePen draws solid whatever dashes it asked for.
  const bool styled = kind == PS_USERSTYLE || (kind >= PS_DASH && kind <= PS_DASHDOTDOT && (!pen.geometric() || pen.extended));
  geometric_ = pen.geometric();
  // Every call resets the attributes, so no flag of an earlier pen carries over.
  line_ = LINEATTRS{};
  line_.iJoin = join_of(pen.style);
  line_.iEndCap = cap_of(pen.style);
  line_.eMiterLimit = 10.0f;
  style_.clear();
  if (geometric_) {
    line_.fl = LA_GEOMETRIC;
    line_.elWidth.e = static_cast<FLOATL>(pen.width);
  } else {
    // Cosmetic lines are always one pixel wide; only PS_ALTERNATE adds a flag.
    line_.elWidth.l = 1;
    if (kind == PS_ALTERNATE) line_.fl |= LA_ALTERNATE;
  }
  if (!styled) return;
  // Standard dashes scale with the pen width, at least 1, so a zero-width pen still gets dashes;
  // e.g. width 4 with PS_DASHDOT gives 12, 4, 4, 4.
  const float unit = geometric_ ? static_cast<float>(std::max<DWORD>(pen.width, 1)) : 1.0f;
  std::vector<float> lengths;
  if (kind == PS_USERSTYLE) {
    // User style lengths are taken as given, without scaling by the width.
    for (DWORD value : pen.user_style) lengths.push_back(static_cast<float>(value));
  } else {
    for (float value : standard_style(kind)) lengths.push_back(value * unit);
  }
  for (float value : lengths) {
    FLOAT_LONG entry{};
    // Geometric entries are floats in e; cosmetic entries are whole style steps in l, truncated.
    if (geometric_)
      entry.e = value;
    else
      entry.l = static_cast<LONG>(value);
    style_.push_back(entry);
  }
  line_.fl |= LA_STYLED;
  line_.cstyle = static_cast<ULONG>(style_.size());
  // pstyle points into style_, so it stays valid until the next make_line or until this object is
  // destroyed.
  line_.pstyle = style_.data();
}

Brush* DrawRecords::stroke() {
  const auto pen = std::dynamic_pointer_cast<PenObject>(dc_.state.pen.object);
  if (!pen || pen->kind() == PS_NULL) return nullptr;
  make_line(*pen);
  // The line attributes are set before the pen's colour is returned as a solid brush.
  return solid(pen->color);
}

MIX DrawRecords::mix() const {
  const auto rop = static_cast<MIX>(dc_.state.rop2);
  // The low byte is the foreground mix and the next byte the background mix: in OPAQUE mode both
  // are the raster operation, while in TRANSPARENT mode the background is R2_NOP.
  const MIX background = dc_.state.bk_mode == TRANSPARENT ? static_cast<MIX>(R2_NOP) : rop;
  return rop | (background << 8);
}

FLONG DrawRecords::fill_options() const { return dc_.state.fill_mode == WINDING ? FP_WINDINGMODE : FP_ALTERNATEMODE; }

}  // namespace winplat::gdi::dc
