#pragma once
// Which device pixels a shape covers: fills and wide strokes of paths (pixel centres inside, exact scan
// conversion), cosmetic lines (the diamond rule, in 28.4 fixed point), glyph bitmaps and rectangles, each
// clipped to a clip area. Spans come out in batches through a sink; each batch is sorted and overlaps no
// other batch.

#include <functional>
#include <vector>

#include "gdi/engine_objects.h"
#include "gdi/raster/span_paint.h"

namespace winplat::gdi {

// Where drawing may land: the surface, narrowed by a clip object (banded rectangles as a region keeps them).
struct ClipArea {
  RECTL bounds{};            // empty when nothing can be drawn
  std::vector<RECTL> rects;  // banded: top to bottom, left to right, not overlapping, within bounds
};
// The clip area of a drawing call: the surface's rectangle, narrowed by the clip (none or DC_TRIVIAL:
// the surface only).
WINPLAT_VISIBLE ClipArea clip_area(const SURFOBJ& surface, CLIPOBJ* clip);
WINPLAT_VISIBLE ClipArea clip_area(const RECTL& surface, const Clip* clip);

// Receives the spans of a shape batch by batch; false stops the work (the call then fails).
using SpanSink = std::function<bool(const std::vector<Span>&)>;

// Sorts spans and joins those that overlap or touch in a row.
WINPLAT_VISIBLE void normalize_spans(std::vector<Span>& spans);
// The parts of normalized spans inside the area.
WINPLAT_VISIBLE std::vector<Span> clip_spans(const std::vector<Span>& spans, const ClipArea& area);

// The inside of the path (open figures closed), by FP_ALTERNATEMODE or FP_WINDINGMODE.
WINPLAT_VISIBLE bool fill_coverage(const Path& path, FLONG fill_mode, const ClipArea& area, const SpanSink& sink);
// A geometric wide line along the path: width, caps, joins, miter limit and style in world units through
// the transform (null: identity). The style state (elStyleState.e, world units) moves on along the path.
WINPLAT_VISIBLE bool wide_line_coverage(const Path& path, const XFORML* world_to_device, LINEATTRS& line,
                                        const ClipArea& area, const SpanSink& sink);

// How a cosmetic line's style advances: xStyleStep/yStyleStep per pixel of an x-major/y-major line, in
// units of 1/denStyleStep of a style unit.
struct StyleSteps {
  LONG x = 1;
  LONG y = 1;
  LONG den = 1;
};
// One pixel wide lines along the path by the diamond rule, each segment without its last pixel; styled by
// pstyle (style units), LA_ALTERNATE and LA_STARTGAP from elStyleState.l (high word whole style units,
// low word the fraction in 1/denStyleStep), which moves on along the path.
WINPLAT_VISIBLE bool cosmetic_line_coverage(const Path& path, LINEATTRS& line, const StyleSteps& steps,
                                            const ClipArea& area, const SpanSink& sink);

// The stroke of a drawing call on the surface: cosmetic or geometric as the line attributes say.
WINPLAT_VISIBLE bool stroke_coverage(SURFOBJ* surface, const Path& path, XFORMOBJ* xform, LINEATTRS& line,
                                     const ClipArea& area, const SpanSink& sink);

// The set bits of a 1 bpp glyph (MSB first, byte rows) placed with its origin at `at`.
WINPLAT_VISIBLE void glyph_spans(const GLYPHBITS& glyph, POINTL at, std::vector<Span>& out);
// The pixels of a rectangle (right and bottom excluded).
WINPLAT_VISIBLE void rect_spans(const RECTL& rect, std::vector<Span>& out);

}  // namespace winplat::gdi
