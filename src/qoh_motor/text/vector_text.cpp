// Vector-mode text: the glyphs as 1-bit images or HP-GL/2 outlines, once per clip rectangle.

#include "text/vector_text.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "bitmaps/bitmap_output.h"
#include "fills/fills.h"
#include "output/output_stream.h"
#include "raster/colour_conversion.h"
#include "raster/raster_output.h"
#include "text/bitmap_calls.h"
#include "text/text_output.h"
#include "vector/raster_operations.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kNearWhite = 0xFFFFFE;
constexpr std::uint32_t kRopPatternFill = 0xF0F0;
constexpr std::uint32_t kRopGlyphOverTarget = 0xEE;  // source OR target: white glyph pixels over black
constexpr std::uint32_t kSourceTransparent = 0x4;
constexpr std::uint32_t kPrinterScales = 0x80;
constexpr ULONG kRectanglesPerBatch = 8;

bool IsWhite(std::uint32_t colour) { return (colour & kWhite) == kWhite; }

// The clip's rectangles: the string's background without a clip, and whether each is sent as input window.
struct TextClip {
  CLIPOBJ* clip;
  RECTL background;
  bool windows;  // rectangular or complex clip

  TextClip(CLIPOBJ* c, const RECTL& string_background)
      : clip(c != nullptr && c->iDComplexity != DC_TRIVIAL ? c : nullptr),
        background(string_background),
        windows(clip != nullptr) {}

  // Calls draw(rectangle) for each rectangle until one answers 0; answers the last answer (1 for none).
  template <typename Draw>
  int ForEach(Draw draw) const {
    if (clip == nullptr) return draw(background);
    if (clip->iDComplexity == DC_RECT) return draw(clip->rclBounds);
    struct {
      ULONG c;
      RECTL arcl[kRectanglesPerBatch];
    } batch{};
    static_assert(offsetof(decltype(batch), arcl) == offsetof(ENUMRECTS, arcl));
    int answer = 1;
    CLIPOBJ_cEnumStart(clip, FALSE, CT_RECTANGLES, CD_ANY, 0);
    BOOL more = TRUE;
    while (more) {
      more = CLIPOBJ_bEnum(clip, sizeof(batch), reinterpret_cast<ULONG*>(&batch));
      const ULONG count = batch.c < kRectanglesPerBatch ? batch.c : kRectanglesPerBatch;
      for (ULONG i = 0; i < count; ++i) {
        answer = draw(batch.arcl[i]);
        if (answer == 0) return 0;
      }
    }
    return answer;
  }
};

// The glyph bitmaps' two colours and how they are laid over the page.
struct GlyphColours {
  std::uint32_t background;
  std::uint32_t text;
  std::uint32_t state;
  std::uint32_t rop3;
};

GlyphColours ChooseGlyphColours(PDEV* pdev, BRUSHOBJ* foreground, std::uint32_t rop) {
  std::uint32_t colour = 0;
  GetBrushColour(pdev, foreground, &colour, nullptr, rop);
  ApplyGreyConversion(pdev, &colour, false, false);
  GlyphColours chosen{};
  if (HasPlotFlag(*pdev->Definition, kPlotOpaqueGlyphs)) {
    // The glyph is drawn opaque, so white text must differ from the white around it.
    chosen = {kWhite, IsWhite(colour) ? kNearWhite : colour, kPrinterScales | kSourceTransparent, kRopSourceCopy};
  } else if (IsWhite(colour)) {
    chosen = {0, colour, 0, kRopGlyphOverTarget};
  } else {
    chosen = {kWhite, colour, kSourceTransparent, kRopSourceCopy};
  }
  chosen.state |= kBitmapAdjustOff;
  return chosen;
}

int DrawGlyphBitmaps(PDEV* pdev, STROBJ* text, FONTOBJ* font, const TextClip& clip, BRUSHOBJ* foreground,
                     std::uint32_t rop) {
  RasterStateRecord& raster = *pdev->RasterState;
  const std::uint32_t saved_back = raster.TextBackColour;
  const std::uint32_t saved_fore = raster.TextForeColour;
  GlyphColours colours = ChooseGlyphColours(pdev, foreground, rop);
  raster.TextBackColour = colours.background;
  raster.TextForeColour = colours.text;
  const std::array<std::uint32_t, 2> palette{colours.background, colours.text};
  SetPaletteSlot(pdev, static_cast<std::uint32_t>(palette.size()), palette.data());

  const int answer = clip.ForEach([&](const RECTL& rectangle) {
    return OutputGlyphBitmaps(pdev, text, font, rectangle, &colours.state, colours.rop3);
  });

  raster.TextBackColour = saved_back;
  raster.TextForeColour = saved_fore;
  if ((colours.state & kBitmapCarriedFlags) != 0) EndGlyphImages(pdev, &colours.state);
  return answer;
}

int DrawGlyphOutlines(PDEV* pdev, STROBJ* text, FONTOBJ* font, const TextClip& clip, BRUSHOBJ* foreground,
                      const POINTL* brush_origin, std::uint32_t path_mode, std::uint32_t rop) {
  // Back in HP-GL/2 before the first window, so that leaving PCL later cannot reset it.
  if (clip.windows) LeavePclMode(pdev);
  const int answer = clip.ForEach([&](const RECTL& rectangle) {
    if (clip.windows) SetInputWindow(pdev, rectangle);
    return OutputGlyphOutlines(pdev, text, font, &rectangle, foreground, brush_origin, path_mode, rop);
  });
  if (clip.windows) ResetInputWindow(pdev);
  return answer;
}

// Stroke fonts are stroked; other outlines are filled when the job asks for it.
std::uint32_t OutlinePathMode(const PDEV& pdev, FONTOBJ* font) {
  const IFIMETRICS* metrics = FONTOBJ_pifi(font);
  if (metrics != nullptr && (metrics->flInfo & FM_INFO_RETURNS_STROKES) != 0) return kPathStroke;
  return (pdev.DevMode.MergeFlags & 0x1) != 0 ? kPathFill : kPathStroke;
}

bool FillTextBackground(SURFOBJ* surface, CLIPOBJ* clip, RECTL* extra_rectangles, RECTL* opaque_rectangle,
                        BRUSHOBJ* foreground, BRUSHOBJ* opaque_brush, POINTL* brush_origin, std::uint32_t rop) {
  if (opaque_rectangle != nullptr &&
      !FillTextRectangle(surface, clip, opaque_rectangle, opaque_brush, brush_origin, kRopPatternFill)) {
    return false;
  }
  for (RECTL* r = extra_rectangles; r != nullptr && (r->left | r->top | r->right | r->bottom) != 0; ++r) {
    if (!FillTextRectangle(surface, clip, r, foreground, brush_origin, rop)) return false;
  }
  return true;
}

}  // namespace

BOOL DrawVectorText(PDEV* pdev, SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra_rectangles,
                    RECTL* opaque_rectangle, BRUSHOBJ* foreground, BRUSHOBJ* opaque_brush, POINTL* brush_origin,
                    MIX mix) {
  const std::uint32_t rop = MixToRop4(mix);
  if ((font->flFontType & FO_TYPE_DEVICE) != 0) return FALSE;
  const bool bitmaps = (font->flFontType & FO_TYPE_RASTER) != 0;
  const std::uint32_t path_mode = bitmaps ? 0 : OutlinePathMode(*pdev, font);

  if (!FillTextBackground(surface, clip, extra_rectangles, opaque_rectangle, foreground, opaque_brush, brush_origin,
                          rop)) {
    return FALSE;
  }
  const TextClip text_clip(clip, text->rclBkGround);
  const int answer = bitmaps ? DrawGlyphBitmaps(pdev, text, font, text_clip, foreground, rop)
                             : DrawGlyphOutlines(pdev, text, font, text_clip, foreground, brush_origin, path_mode, rop);
  return answer != 0 ? TRUE : FALSE;
}
