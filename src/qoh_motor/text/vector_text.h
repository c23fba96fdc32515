#pragma once
// Vector-mode text: backgrounds and extra rectangles, then the glyphs as bitmaps or outlines per clip
// rectangle.

#include "device/pdev.h"

BOOL DrawVectorText(PDEV* pdev, SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra_rectangles,
                    RECTL* opaque_rectangle, BRUSHOBJ* foreground, BRUSHOBJ* opaque_brush, POINTL* brush_origin,
                    MIX mix);
