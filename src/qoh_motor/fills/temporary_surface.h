#pragma once
// Scratch bitmaps of the driver: engine bitmaps it creates, draws into through the engine and reads back.
// The bitmap output of vector pages uses them as well as the brush realization.

#include <cstdint>

#include "device/pdev.h"

// Bytes per row of a bitmap of `width` pixels: DWORD-aligned, except at 32 bits per pixel (always whole
// DWORDs). 0 for a format without a fixed pixel size.
LONG BitmapRowBytes(ULONG format, LONG width);

// A top-down engine bitmap, not zero-filled (over `bits` when given), associated with the device and locked;
// null when any step fails (what was made is deleted again).
SURFOBJ* CreateTemporarySurface(PDEV* pdev, LONG width, LONG height, ULONG format, void* bits);
// Unlocks and deletes a surface made by CreateTemporarySurface; nothing for null.
void ReleaseTemporarySurface(SURFOBJ* surface);

// The format of the driver's scratch bitmaps on this page: 4 bits in colour, 1 bit in grey.
ULONG TemporaryFormat(const PDEV& pdev);

// A scratch bitmap of `size` in the temporary format, covered with copies of the source rectangle (from its
// top-left corner on) through the engine's halftoning; null when it cannot be made.
SURFOBJ* ConvertSourceSurface(PDEV* pdev, SURFOBJ* source, XLATEOBJ* translation, const RECTL& source_rect, SIZEL size);
