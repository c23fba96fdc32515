#pragma once
// Text: the engine's glyph-mode and text entries, and the two glyph writers of vector mode (glyph bitmaps as
// 1-bit raster images, glyph outlines as HP-GL/2 paths).

#include <cstddef>
#include <cstdint>

#include "device/pdev.h"

// FO_GLYPHBITS or FO_PATHOBJ: what the driver wants of the font's glyphs.
ULONG DrvGetGlyphMode(DHPDEV dhpdev, FONTOBJ* font);
BOOL DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra_rectangles,
                RECTL* opaque_rectangle, BRUSHOBJ* foreground, BRUSHOBJ* opaque_brush, POINTL* brush_origin, MIX mix);

// Each glyph bitmap cut to `clip` through the bitmap writer; `state` holds the writer's call flags across the
// calls of one string. 0 when a glyph cannot be had or the writer fails.
int OutputGlyphBitmaps(PDEV* pdev, STROBJ* text, FONTOBJ* font, const RECTL& clip, std::uint32_t* state,
                       std::uint32_t rop3);
// Each glyph outline that meets `clip` (or every one without a clip) through the path writer, filled or
// stroked as `path_mode` says. 0 when a glyph cannot be had.
int OutputGlyphOutlines(PDEV* pdev, STROBJ* text, FONTOBJ* font, const RECTL* clip, BRUSHOBJ* foreground,
                        const POINTL* brush_origin, std::uint32_t path_mode, std::uint32_t rop);

// One glyph bitmap handed to the bitmap writer in the layout of an engine surface object: the first two
// words carry these tags instead of surface handles, the third the device.
inline constexpr std::uint64_t kGlyphSurfaceTag = 0x504C4F54;      // "TOLP"
inline constexpr std::uint64_t kGlyphSurfaceTextTag = 0x54455854;  // "TXET"
struct GlyphSurface {
  SURFOBJ Object;
};
static_assert(sizeof(GlyphSurface) == sizeof(SURFOBJ) && offsetof(GlyphSurface, Object) == 0);

GlyphSurface MakeGlyphSurface(PDEV* pdev, GLYPHBITS* glyph);
// Whether a surface object is a glyph bitmap made by MakeGlyphSurface.
bool IsGlyphSurface(const SURFOBJ* surface);
