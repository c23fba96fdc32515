// The engine's text entry. Raster mode lets the engine draw the string into the band, vector mode writes it.

#include <cstdint>

#include "text/text_output.h"
#include "text/vector_text.h"

namespace {

constexpr ULONG kWhite = 0xFFFFFF;

// A solid brush of the driver's own. The zeroed word behind the object keeps the engine, which tells its
// own brush records by a tag behind the object, from taking it for one of them.
struct DriverBrush {
  BRUSHOBJ Object;
  std::uint64_t Spare;
};

}  // namespace

BOOL DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra_rectangles,
                RECTL* opaque_rectangle, BRUSHOBJ* foreground, BRUSHOBJ* opaque_brush, POINTL* brush_origin, MIX mix) {
  PDEV* pdev = ValidatePdev(surface);
  if (pdev == nullptr || text == nullptr || font == nullptr) return FALSE;
  if (!IsRasterMode(*pdev)) {
    return DrawVectorText(pdev, surface, text, font, clip, extra_rectangles, opaque_rectangle, foreground, opaque_brush,
                          brush_origin, mix);
  }
  // Coloured text prints black in raster mode; the caller's brush stays as it was, so the engine gets a
  // solid brush of the driver's own.
  DriverBrush black{};
  BRUSHOBJ* drawn_with = foreground;
  if (foreground != nullptr && (foreground->iSolidColor & kWhite) != kWhite) {
    black.Object.iSolidColor = 0;
    black.Object.flColorType = foreground->flColorType;
    drawn_with = &black.Object;
  }
  return EngTextOut(surface, text, font, clip, extra_rectangles, opaque_rectangle, drawn_with, opaque_brush,
                    brush_origin, mix);
}
