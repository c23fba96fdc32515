#pragma once
// Logical palettes of the application: what a context's palette-relative colours (PALETTEINDEX colours,
// DIB_PAL_COLORS tables) mean. A logical palette is the engine's indexed palette object, entries 0x00BBGGRR.

#include <memory>
#include <optional>
#include <vector>

#include "gdi/dc/device_context.h"
#include "gdi/engine_objects.h"

namespace winplat::gdi::dc {

// The stock DEFAULT_PALETTE: the twenty static colours.
std::shared_ptr<GdiObject> make_default_palette();

// The palette selected into a context (the default palette until SelectPalette).
std::shared_ptr<PaletteObject> selected_palette(const DeviceContext& dc);

// A colour as 0x00BBGGRR: a PALETTEINDEX colour is the selected palette's entry (black past its end);
// others lose their flag byte.
COLORREF resolve_color(const DeviceContext& dc, COLORREF color);

// The colour table of a DIB given as 16-bit indexes into the selected palette (DIB_PAL_COLORS); nothing
// when an index lies past the palette's end.
std::optional<std::vector<RGBQUAD>> palette_index_colors(const DeviceContext& dc, const WORD* indexes, std::size_t count);

}  // namespace winplat::gdi::dc
