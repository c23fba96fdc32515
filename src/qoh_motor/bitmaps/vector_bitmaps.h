#pragma once
// How the blit entries draw in vector mode: fills of the clip area, bitmaps scaled by the printer or
// rendered in strips, colour keys, and raster operations broken into steps the printer's merge control
// can apply one at a time.

#include <cstdint>

#include "device/pdev.h"

struct RealizedBrush;

// The page itself, as opposed to the engine bitmaps the driver draws into.
inline bool IsDeviceSurface(const PDEV& pdev, const SURFOBJ* surface) {
  return surface != nullptr && (surface->iType != STYPE_BITMAP || (pdev.Surface && surface->hsurf == pdev.Surface));
}

// The printer may scale `source_size` to `target_size` itself.
bool IsDeviceScalingAllowed(const PDEV& pdev, SIZEL target_size, SIZEL source_size);

// A bitmap, through a mask when given (drawn first with 0xBB when `mask_inverted`, else 0xEE), with the
// ROP4's high byte; without a mask with its low byte.
BOOL StretchBitmap(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                   XLATEOBJ* translation, COLORADJUSTMENT* adjustment, POINTL* halftone_origin,
                   const RECTL& target_rect, const RECTL& source_rect, const POINTL* mask_point, std::uint32_t rop4,
                   bool mask_inverted);
// The bitmap rendered at device resolution in strips of bounded memory, or scaled by the printer.
BOOL RenderBitmapStrips(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                        XLATEOBJ* translation, COLORADJUSTMENT* adjustment, POINTL* halftone_origin,
                        const RECTL& target_rect, const RECTL& source_rect, const POINTL* mask_point,
                        std::uint32_t rop3, ULONG stretch_mode);
// A copy of the whole source in `format`, filled with `fill` first and copied through the mask when given;
// null when it cannot be made.
SURFOBJ* CopyToTemporaryBitmap(PDEV* pdev, SURFOBJ* source, SURFOBJ* mask, const POINTL* mask_point,
                               XLATEOBJ* translation, ULONG format, std::uint8_t fill);
// A copy of a one-bit mask with every bit inverted; null when it cannot be made.
SURFOBJ* CreateInvertedMask(PDEV* pdev, SURFOBJ* mask);

// Everything but the pixels of `colour` (blue in the low byte).
BOOL DrawWithColourKey(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                       const RECTL& target_rect, const RECTL& source_rect, std::uint32_t colour);
// A one-bit surface of the source's size, 0 where a 24-bit source pixel has the colour; `matched` tells
// whether any did. Null when it cannot be made.
SURFOBJ* CreateColourKeyMask(PDEV* pdev, SURFOBJ* source, std::uint32_t colour, bool* matched);

// The clip area (cut to `target_rect` when given) filled with the brush as HP-GL/2.
BOOL FillClipArea(PDEV* pdev, SURFOBJ* surface, CLIPOBJ* clip, const RECTL* target_rect, BRUSHOBJ* brush,
                  const POINTL* brush_origin, std::uint32_t rop4);
// ROP3 0x00, 0x55 or 0xFF as a fill with white or black.
BOOL FillSolidRop(PDEV* pdev, SURFOBJ* surface, CLIPOBJ* clip, const RECTL& rectangle, std::uint32_t rop3);

// One entry of the step table: bits 24-25 steps - 1, bit 29 a scratch surface, six bits a step from bit 0.
inline constexpr std::uint32_t kRopStepCountShift = 24;
inline constexpr std::uint32_t kRopStepNeedsScratch = 0x20000000;
extern const std::uint32_t RopStepTable[128];

struct RopStep {
  std::uint32_t Kind;       // 0 source, 1 pattern, 2 pattern and source into the scratch, 3 scratch
  std::uint32_t Operation;  // two-operand function, applied as the ROP3 operation * 0x11
};
// The steps of a ROP3 (at most four); answers their count.
int DecodeRopSteps(std::uint32_t rop3, RopStep steps[4]);

// The surfaces one ROP3 is drawn from; the temporaries among them are owned.
struct RopSurfaces {
  SURFOBJ* Target;
  SURFOBJ* Source;
  SURFOBJ* Mask;
  CLIPOBJ* Clip;
  XLATEOBJ* Translation;
  BRUSHOBJ* Brush;
  RECTL TargetRect;
  RECTL SourceRect;
  RECTL PatternRect;
  POINTL BrushOrigin;
  bool HasBrushOrigin;
  bool MaskIsPattern;  // the mask takes the place of the pattern
  SURFOBJ* Pattern;    // null: the brush is drawn as a fill
  SURFOBJ* Scratch;
  SURFOBJ* Owned[3];
};
BOOL PrepareRopSurfaces(PDEV* pdev, RopSurfaces* surfaces, std::uint32_t rop3);
BOOL RunRopSteps(PDEV* pdev, RopSurfaces* surfaces, std::uint32_t rop3);
void ReleaseRopSurfaces(RopSurfaces* surfaces);
// The target rectangle covered with copies of the source rectangle combined by operation n.
BOOL TileRopStep(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                 const RECTL& target_rect, const RECTL& source_rect, const POINTL* brush_origin, std::uint32_t n);

// Pattern surfaces in the scratch format: a solid colour as the engine halftones it, a realized brush's
// pattern, or a mask (1 black, 0 white).
SURFOBJ* CreateSolidPatternSurface(PDEV* pdev, std::uint32_t colour);
SURFOBJ* CreateBrushSurface(PDEV* pdev, std::uint32_t colour, RealizedBrush* realized);
SURFOBJ* CreateMaskPatternSurface(PDEV* pdev, SURFOBJ* mask, const RECTL& mask_rect);
