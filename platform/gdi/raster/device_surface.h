#pragma once
// Surfaces the driver owns (device surfaces): the engine cannot touch their pixels, so it reads them
// through the driver's DrvCopyBits into an engine bitmap, draws there and hands the result back
// through DrvCopyBits.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gdi/raster/pixels.h"

namespace winplat::gdi::raster {

// The driver's DrvCopyBits for the surface's device; while it runs, a call back into it for the same
// device surface is refused (FALSE, ERROR_NOT_SUPPORTED), so that the engine and a driver that hands a
// call back to the engine cannot pass it to each other forever.
BOOL call_driver_copy_bits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* target_rect,
                           POINTL* source_point);
// The bitmap format of the device's halftone output (GDIINFO::ulHTOutputFormat) for a device surface.
ULONG device_halftone_format(const SURFOBJ* device);

// A temporary engine bitmap associated with a device (so that it shares the device's palette when it
// has the device's format); unlocked and deleted with the object.
class EngineBitmap {
 public:
  static std::unique_ptr<EngineBitmap> create(SIZEL size, ULONG format, HDEV device);
  ~EngineBitmap();
  EngineBitmap(const EngineBitmap&) = delete;
  EngineBitmap& operator=(const EngineBitmap&) = delete;
  SURFOBJ* so() const { return so_; }
  PixelView view() const { return *pixel_view(so_); }

 private:
  EngineBitmap() = default;
  HSURF handle_ = nullptr;
  SURFOBJ* so_ = nullptr;
};

// The pixels of `area` (inside the surface) of a device surface, read through DrvCopyBits; null when
// the driver cannot deliver them. Bitmap (0, 0) is device (area.left, area.top).
std::unique_ptr<EngineBitmap> read_device(SURFOBJ* device, const RECTL& area);

// Draws on a device surface: `draw` paints an engine bitmap standing for `area` (in `format`, the
// device surface's own format when none) where device (x, y) is bitmap (x + dx, y + dy); the bitmap
// first holds the device's pixels when `read_back`, else whatever the bitmap holds. The result goes to
// the driver's DrvCopyBits clipped to `rects` (device coordinates). FALSE with the last error set when
// the driver has no DrvCopyBits or refuses, or `draw` fails.
using DrawOnBitmap = std::function<bool(const PixelView& view, const SURFOBJ* bitmap, LONG dx, LONG dy)>;
BOOL draw_through_device(SURFOBJ* device, const RECTL& area, std::optional<ULONG> format, bool read_back,
                         const std::vector<RECTL>& rects, const DrawOnBitmap& draw);

// Hands a blit with different foreground and background ROP3s on a device surface back to the
// driver's DrvBitBlt in two parts, each with one ROP3 and the pixels of its mask value as its clip.
// Nothing when the driver has no DrvBitBlt.
std::optional<BOOL> split_blit_for_device(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, XLATEOBJ* xlate,
                                          const std::vector<RECTL>& rects, const RECTL& target_rect,
                                          const POINTL* source_point, const POINTL& mask_point, BRUSHOBJ* brush,
                                          POINTL* brush_origin, ROP4 rop4);

}  // namespace winplat::gdi::raster
