// Which glyph form the driver asks of a font: bitmaps for small text, outlines for large text and for fonts
// whose glyphs only come as outlines or strokes.

#include "text/text_output.h"

namespace {

bool IsOwnDevice(const PDEV* pdev) {
  return pdev != nullptr && pdev->Tag == kPdevTag && pdev->TagSize == kPdevTagSize && pdev->EndTag == kPdevEndTag;
}

// 11 mm in device pixels.
std::int32_t BitmapSizeLimit(std::uint32_t resolution) {
  return static_cast<std::int32_t>((resolution * 110 + 127) / 254);
}

// By the average character width in device pixels when the font's transform gives it, else by the largest
// glyph width.
bool IsSmallFont(const PDEV& pdev, FONTOBJ* font, const IFIMETRICS& metrics) {
  if (XFORMOBJ* transform = FONTOBJ_pxoGetXform(font)) {
    POINTL width{metrics.fwdAveCharWidth, 0};
    if (XFORMOBJ_bApplyXform(transform, XF_LTOL, 1, &width, &width)) return width.x < BitmapSizeLimit(pdev.Resolution);
  }
  const ULONG logical_resolution = static_cast<ULONG>(font->sizLogResPpi.cx);
  // Without a resolution the width cannot be placed; the outline serves every size.
  if (logical_resolution == 0) return false;
  const std::uint64_t widest = std::uint64_t{font->cxMax} * pdev.Resolution / logical_resolution;
  return widest < pdev.Resolution * 85 / 100;
}

}  // namespace

ULONG DrvGetGlyphMode(DHPDEV dhpdev, FONTOBJ* font) {
  auto* pdev = reinterpret_cast<PDEV*>(dhpdev);
  // A foreign device or no font: the engine renders the glyphs itself.
  if (!IsOwnDevice(pdev) || font == nullptr || IsRasterMode(*pdev)) return FO_GLYPHBITS;

  const IFIMETRICS* metrics = FONTOBJ_pifi(font);
  if (metrics == nullptr) return FO_PATHOBJ;
  if ((metrics->flInfo & FM_INFO_TECH_BITMAP) != 0) return FO_GLYPHBITS;
  if ((metrics->flInfo & FM_INFO_TECH_STROKE) != 0) return FO_PATHOBJ;
  if ((metrics->flInfo & FM_INFO_RETURNS_BITMAPS) == 0) return FO_PATHOBJ;

  switch (pdev->Definition->TextMode) {
    case 1:
      return FO_PATHOBJ;
    case 2:
      return FO_GLYPHBITS;
    default:
      return IsSmallFont(*pdev, font, *metrics) ? FO_GLYPHBITS : FO_PATHOBJ;
  }
}
