#pragma once
// The engine font behind a device context's selected logical font, realized at the context's resolution and
// scale, with the metrics GetTextMetricsW answers and the lines an underlined or struck-out font draws.

#include <vector>

#include "gdi/dc/device_context.h"

namespace winplat::gdi::dc {

// The engine font of the selected font, made again only when the font or the scale changed; null with the
// last error set when no installed font serves it.
Font* realize_font(DeviceContext& dc);

// The rectangles an underlined or struck-out font fills along a run of text (device coordinates, the base
// line at `baseline`), ended by an all-zero rectangle as the driver interface's extra rectangles are; empty
// when the font has neither.
std::vector<RECTL> decoration_rects(const DeviceContext& dc, const Font& font, LONG left, LONG right, LONG baseline);

}  // namespace winplat::gdi::dc
