#pragma once
// Raster mode: the blit and paint entries go back to the engine, which draws into the band.

#include "device/engine_calls.h"
#include "device/pdev.h"

BOOL StretchBltInBand(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                      XLATEOBJ* translation, COLORADJUSTMENT* adjustment, POINTL* halftone_origin,
                      RECTL* target_rect, RECTL* source_rect, POINTL* mask_point);
