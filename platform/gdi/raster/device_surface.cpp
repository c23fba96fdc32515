// Drawing on device surfaces through the driver's DrvCopyBits and DrvBitBlt.

#include "gdi/raster/device_surface.h"

#include <algorithm>

#include "base/winerror.h"
#include "gdi/engine.h"
#include "gdi/raster/blit.h"
#include "gdi/raster/palettes.h"
#include "gdi/raster/rop.h"

namespace winplat::gdi::raster {
namespace {

// Driver entries running on this thread, by device surface.
struct DriverCall {
  // Entries are matched by surface pointer and entry index only, so the same entry for a different
  // surface of the same device is never refused.
  const SURFOBJ* device;
  ULONG index;
};
// Per thread, so an entry running on another thread never blocks this one; it is used as a stack,
// where each accepted scope pushes one entry and its destructor pops the last one, which holds
// because scopes are stack objects that end in reverse order.
thread_local std::vector<DriverCall> t_driver_calls;

class DriverCallScope {
 public:
  // Refuses when this surface already has this entry running further up this thread's calls; only
  // an accepted scope pushes, so a refused scope leaves the list unchanged.
  DriverCallScope(const SURFOBJ* device, ULONG index) {
    refused_ = std::any_of(t_driver_calls.begin(), t_driver_calls.end(),
                           [&](const DriverCall& call) { return call.device == device && call.index == index; });
    if (!refused_) t_driver_calls.push_back({device, index});
  }
  ~DriverCallScope() {
    // Pops only what this scope pushed.
    if (!refused_) t_driver_calls.pop_back();
  }
  DriverCallScope(const DriverCallScope&) = delete;
  DriverCallScope& operator=(const DriverCallScope&) = delete;
  bool refused() const { return refused_; }

 private:
  bool refused_ = false;
};

// Finds the entry through the surface's hdev. It yields null when the surface is null, the hdev
// names no device, or the device has no driver, so callers treat all three cases like a missing
// entry.
template <class F>
F entry_of(const SURFOBJ* surface, ULONG index) {
  Device* device = surface ? device_of(surface->hdev) : nullptr;
  return device && device->driver() ? device->driver()->entry<F>(index) : nullptr;
}

// The result callers give for a missing or refused driver entry.
BOOL not_supported() {
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

}  // namespace

BOOL call_driver_copy_bits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* target_rect,
                           POINTL* source_point) {
  // The call goes to the driver of whichever side is not an engine bitmap. When the target has a
  // pixel view, it belongs to the engine, so the source is the device surface; read_device copies
  // a device into an engine bitmap this way.
  const SURFOBJ* device = pixel_view(target) ? source : target;
  auto copy_bits = entry_of<PFN_DrvCopyBits>(device, INDEX_DrvCopyBits);
  // The scope is made even when copy_bits is null. Its destructor pops the entry after the driver
  // returns, so the driver calling back into the engine for the same surface is refused for
  // exactly as long as this call runs.
  DriverCallScope scope(device, INDEX_DrvCopyBits);
  if (!copy_bits || scope.refused()) return not_supported();
  return copy_bits(target, source, clip, xlate, target_rect, source_point);
}

ULONG device_halftone_format(const SURFOBJ* device) {
  Device* owner = device ? device_of(device->hdev) : nullptr;
  // Without a device, the surface's own format is used, and a null surface gives 24 bpp.
  if (!owner) return device ? device->iBitmapFormat : BMF_24BPP;
  return halftone_bitmap_format(owner->gdi_info().ulHTOutputFormat);
}

std::unique_ptr<EngineBitmap> EngineBitmap::create(SIZEL size, ULONG format, HDEV device) {
  std::unique_ptr<EngineBitmap> bitmap(new EngineBitmap);
  // Width 0 and null bits let the engine choose the stride and allocate the pixels; BMF_TOPDOWN
  // makes scan0 the top row.
  bitmap->handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(size, 0, format, BMF_TOPDOWN, nullptr));
  if (!bitmap->handle_) return nullptr;
  // The association is what lets surface_palette reach the device's palette through hdev.
  if (device) EngAssociateSurface(bitmap->handle_, device, 0);
  // If locking fails, returning null still deletes the surface, because the destructor sees
  // handle_ already set.
  bitmap->so_ = EngLockSurface(bitmap->handle_);
  return bitmap->so_ ? std::move(bitmap) : nullptr;
}

EngineBitmap::~EngineBitmap() {
  // Unlocks before deleting; each step runs only for what create obtained, so a half-built bitmap
  // cleans up as well.
  if (so_) EngUnlockSurface(so_);
  if (handle_) EngDeleteSurface(handle_);
}

// The bitmap has the device's format, so the copy needs no translation; area must lie inside the
// surface.
std::unique_ptr<EngineBitmap> read_device(SURFOBJ* device, const RECTL& area) {
  auto bitmap = EngineBitmap::create(SIZEL{area.right - area.left, area.bottom - area.top}, device->iBitmapFormat,
                                     device->hdev);
  if (!bitmap) return nullptr;
  RECTL whole{0, 0, area.right - area.left, area.bottom - area.top};
  POINTL corner{area.left, area.top};
  if (!call_driver_copy_bits(bitmap->so(), device, nullptr, nullptr, &whole, &corner)) return nullptr;
  return bitmap;
}

BOOL draw_through_device(SURFOBJ* device, const RECTL& area, std::optional<ULONG> format, bool read_back,
                         const std::vector<RECTL>& rects, const DrawOnBitmap& draw) {
  // Only the part of area on the surface is drawn. For example, area (-10, 0, 50, 20) on a 40 x 30
  // surface gives part (0, 0, 40, 20) and a 40 x 20 bitmap.
  RECTL part = intersect(area, RECTL{0, 0, device->sizlBitmap.cx, device->sizlBitmap.cy});
  std::vector<RECTL> delivered;
  for (const RECTL& r : rects)
    if (const RECTL inside = intersect(r, part); !empty(inside)) delivered.push_back(inside);
  // When no rectangle reaches the surface, this counts as success; no bitmap is made and the
  // driver is not called.
  if (delivered.empty()) return TRUE;
  const ULONG bitmap_format = format.value_or(device->iBitmapFormat);
  auto bitmap = EngineBitmap::create(SIZEL{part.right - part.left, part.bottom - part.top}, bitmap_format,
                                     device->hdev);
  if (!bitmap) return FALSE;
  std::unique_ptr<Xlate> to_device, from_device;
  // Translations are only needed when the bitmap's format differs, because a bitmap in the
  // device's format shares the device palette.
  if (bitmap_format != device->iBitmapFormat) {
    to_device = make_xlate(surface_palette(bitmap->so()), surface_palette(device));
    from_device = make_xlate(surface_palette(device), surface_palette(bitmap->so()));
  }
  RECTL whole{0, 0, part.right - part.left, part.bottom - part.top};
  POINTL corner{part.left, part.top};
  // Reading back is needed when the drawing depends on the pixels already there; without it, the
  // bitmap's pixels outside what draw paints are not the device's.
  if (read_back && !call_driver_copy_bits(bitmap->so(), device, nullptr, from_device ? &from_device->obj : nullptr,
                                          &whole, &corner))
    return FALSE;
  // Device (x, y) becomes bitmap (x - part.left, y - part.top); with part.left 5, device x 7 is
  // bitmap x 2.
  if (!draw(bitmap->view(), bitmap->so(), -part.left, -part.top)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The clip limits the copy back to the delivered rectangles, so bitmap pixels in part but
  // outside them do not reach the device.
  Clip clip;
  set_region(clip, delivered);
  POINTL origin{0, 0};
  // The whole bitmap, from its origin (0, 0), goes onto part of the device.
  return call_driver_copy_bits(device, bitmap->so(), &clip.obj, to_device ? &to_device->obj : nullptr, &part,
                               &origin);
}

std::optional<BOOL> split_blit_for_device(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, XLATEOBJ* xlate,
                                          const std::vector<RECTL>& rects, const RECTL& target_rect,
                                          const POINTL* source_point, const POINTL& mask_point, BRUSHOBJ* brush,
                                          POINTL* brush_origin, ROP4 rop4) {
  // Gives nothing rather than FALSE when there is no DrvBitBlt or it is already running for this
  // surface on this thread, so the caller can take another path.
  auto bit_blt = entry_of<PFN_DrvBitBlt>(target, INDEX_DrvBitBlt);
  DriverCallScope scope(target, INDEX_DrvBitBlt);
  if (!bit_blt || scope.refused()) return std::nullopt;
  // The runs of each mask value, row by row; without a mask every pixel takes the foreground.
  std::vector<RECTL> parts[2];
  const auto mask_view = pixel_view(mask);
  // Target pixel (x, y) reads mask pixel (x + mdx, y + mdy).
  const LONG mdx = mask_point.x - target_rect.left, mdy = mask_point.y - target_rect.top;
  for (const RECTL& r : rects) {
    for (LONG y = r.top; y < r.bottom; ++y) {
      LONG start = r.left;
      const auto bit = [&](LONG x) {
        // A pixel outside the mask, or any pixel when there is no mask, counts as 1, the
        // foreground.
        return !mask_view || !mask_view->contains(x + mdx, y + mdy) || mask_view->get(x + mdx, y + mdy) != 0;
      };
      while (start < r.right) {
        const bool value = bit(start);
        LONG end = start + 1;
        while (end < r.right && bit(end) == value) ++end;
        // Runs are one row high: mask value 1 goes to parts[0] and 0 to parts[1]. For example,
        // mask bits 1, 1, 0 over x 4..6 give the runs [4, 6) and [6, 7).
        parts[value ? 0 : 1].push_back({start, y, end, y + 1});
        start = end;
      }
    }
  }
  // Index 0 holds the low byte (foreground) and index 1 the high byte (background), matching
  // parts.
  const BYTE rops[2] = {foreground_rop3(rop4), background_rop3(rop4)};
  for (int i = 0; i < 2; ++i) {
    // A part whose ROP3 leaves the destination alone needs no driver call.
    if (parts[i].empty() || rops[i] == kRopLeaveDestination) continue;
    Clip clip;
    set_region(clip, parts[i]);
    // The driver gets fresh copies on each call, because it receives pointers it could change.
    RECTL rect = target_rect;
    POINTL point = source_point ? *source_point : POINTL{0, 0};
    // No mask is passed, and the ROP3 fills both bytes of the ROP4 (0xCC becomes 0xCCCC), so the
    // driver sees one operation over the clip. The first failing part ends the blit with FALSE,
    // and a part already painted stays.
    if (!bit_blt(target, source, nullptr, &clip.obj, xlate, &rect, source_point ? &point : nullptr, nullptr, brush,
                 brush_origin, static_cast<ROP4>(rops[i]) * 0x0101u))
      return FALSE;
  }
  return TRUE;
}

}  // namespace winplat::gdi::raster
