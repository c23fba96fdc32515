#pragma once
// The engine's bit-block transfer over engine bitmaps: every ROP4 with source, pattern and mask,
// limited to a list of target rectangles.

#include <optional>
#include <vector>

#include "gdi/raster/brush_pixels.h"
#include "gdi/raster/pixels.h"

namespace winplat::gdi::raster {

// Device coordinates beyond +-2^27 are refused, as the engine's own coordinate space ends there.
constexpr LONG kCoordinateLimit = 1 << 27;
bool within_limits(const RECTL* rect);
bool within_limits(const POINTL* point);

bool empty(const RECTL& rect);
RECTL intersect(const RECTL& a, const RECTL& b);
RECTL offset(const RECTL& rect, LONG dx, LONG dy);

// The parts of `bounds` that a clip object lets through (all of it without a clip or with a trivial one).
std::vector<RECTL> clip_rects(CLIPOBJ* clip, const RECTL& bounds);

// Pixels read at an offset from the target's: target (x, y) takes (x + dx, y + dy).
struct OffsetPixels {
  PixelView view;
  LONG dx = 0;
  LONG dy = 0;
};

struct BitBlt {
  PixelView target;
  std::optional<OffsetPixels> source;  // device values of the source, translated by xlate
  XLATEOBJ* xlate = nullptr;
  std::optional<OffsetPixels> mask;  // 1 bpp: 1 takes the foreground ROP3, 0 the background one
  std::optional<BrushPixels> brush;
  ROP4 rop4 = 0xCCCC;
};

// Runs the transfer over each rectangle (inside the target; the source and mask cover them). A source
// on the target's own bits is read as it was before the call, so overlapping copies come out right.
void run_bitblt(const BitBlt& blt, const std::vector<RECTL>& rects);

// Fills rectangles with one device value.
void fill_rects(const PixelView& target, const std::vector<RECTL>& rects, ULONG value);

}  // namespace winplat::gdi::raster
