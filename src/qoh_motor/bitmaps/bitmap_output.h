#pragma once
// Bitmaps in vector pages: the engine's blit and paint entries, and the writer that places a bitmap into the
// HP-GL/2 page as PCL raster images (one per clip rectangle), with palettes sent only when they change.

#include <cstdint>

#include "device/pdev.h"
#include "fills/source_palette.h"     // PrepareSourcePalette, SetPaletteSlot
#include "fills/temporary_surface.h"  // CreateTemporarySurface, BitmapRowBytes, ConvertSourceSurface

// Call flags of WriteBitmapAsRaster, kept by the caller across the calls that draw one object.
inline constexpr std::uint32_t kBitmapImageWritten = 0x1;
inline constexpr std::uint32_t kBitmapAdjustOff = 0x8;
inline constexpr std::uint32_t kBitmapFromTemporary = 0x10;
inline constexpr std::uint32_t kBitmapGreyOutput = 0x100;
inline constexpr std::uint32_t kBitmapPenMoved = 0x200;
inline constexpr std::uint32_t kBitmapTwoColourSent = 0x8000000;
inline constexpr std::uint32_t kBitmapEndObject = 0x80000000u;
inline constexpr std::uint32_t kBitmapCarriedFlags = 0x880003FFu;

// Output bits of an image: bits per palette index, or direct colour.
inline constexpr std::uint32_t kBitmapDirectColour = 24;

// The part of `source_rect` that `target` shows, as images clipped by `clip`; `rop3` must use the source.
// 1 done (or nothing to draw), 0 refused or failed. `flags` (may be null) carries the object's state.
int WriteBitmapAsRaster(PDEV* pdev, SURFOBJ* source, CLIPOBJ* clip, const RECTL& target, const RECTL& source_rect,
                        std::uint32_t rop3, std::uint32_t* flags);

// First index of the slot that is not current holding the colour; -1 when there is none.
int FindPaletteIndex(PDEV* pdev, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// Before every image: the image configuration and palette when they changed (`bits` 1, 4, 8 or direct).
void WriteBitmapPalette(PDEV* pdev, std::uint32_t bits, std::uint32_t flags);
void WriteBitmapImageConfig(PDEV* pdev, std::uint32_t bits, std::uint32_t flags);

// Engine entries. Raster mode hands them back to the engine; vector mode writes fills and images.
BOOL DrvPaint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brush_origin, MIX mix);
BOOL DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
               RECTL* target_rect, POINTL* source_point, POINTL* mask_point, BRUSHOBJ* brush, POINTL* brush_origin,
               ROP4 rop4);
BOOL DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                   COLORADJUSTMENT* adjustment, POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect,
                   POINTL* mask_point, ULONG mode);
BOOL DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* target_rect,
                 POINTL* source_point);
BOOL DrvTransparentBlt(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* target_rect,
                       RECTL* source_rect, ULONG transparent_colour, ULONG reserved);
