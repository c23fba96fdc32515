// Engine surfaces: engine bitmaps, device surfaces, their association with a device and their locks.

#include <map>
#include <mutex>

#include "base/winerror.h"
#include "gdi/engine.h"
#include "gdi/raster/pixels.h"

namespace winplat::gdi {
namespace {

// Locked surfaces stay alive until unlocked, even when deleted meanwhile.
struct LockTable {
  std::mutex mutex;
  std::map<const SURFOBJ*, std::pair<std::shared_ptr<SurfaceObject>, int>> locks;
};
LockTable& lock_table() {
  static LockTable table;
  return table;
}

constexpr std::uint64_t kMaxBitmapBytes = 1ull << 31;

HSURF enter(std::shared_ptr<SurfaceObject> surface) {
  SurfaceObject* raw = surface.get();
  HSURF handle = static_cast<HSURF>(insert_gdi_object(std::move(surface)));
  raw->so.hsurf = handle;
  raw->so.iUniq = 1;
  return handle;
}

}  // namespace

std::shared_ptr<SurfaceObject> surface_object(HSURF surface) { return lookup_gdi_object_as<SurfaceObject>(surface); }

std::shared_ptr<SurfaceObject> surface_object(const SURFOBJ* so) {
  if (!so) return nullptr;
  {
    LockTable& table = lock_table();
    std::lock_guard lock(table.mutex);
    if (auto it = table.locks.find(so); it != table.locks.end()) return it->second.first;
  }
  auto surface = surface_object(so->hsurf);
  return surface && &surface->so == so ? surface : nullptr;
}

}  // namespace winplat::gdi

using namespace winplat::gdi;

HBITMAP WINAPI EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits) {
  const ULONG bpp = raster::bits_per_pixel(iFormat);
  if (bpp == 0 || sizl.cx <= 0 || sizl.cy <= 0 || (pvBits && lWidth <= 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Rows of engine-owned bits are DWORD-aligned; over the caller's bits the caller's row length counts.
  const std::uint64_t row = (static_cast<std::uint64_t>(sizl.cx) * bpp + 31) / 32 * 4;
  const std::uint64_t stride = pvBits ? static_cast<std::uint64_t>(lWidth) : row;
  const std::uint64_t size = stride * static_cast<std::uint64_t>(sizl.cy);
  if (stride < row || size > kMaxBitmapBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto surface = std::make_shared<SurfaceObject>();
  SURFOBJ& so = surface->so;
  if (!pvBits) {
    surface->bits.assign((size + 7) / 8, 0);
    pvBits = surface->bits.data();
  }
  so.sizlBitmap = sizl;
  so.cjBits = static_cast<ULONG>(size);
  so.pvBits = pvBits;
  so.iBitmapFormat = iFormat;
  so.iType = STYPE_BITMAP;
  so.fjBitmap = static_cast<USHORT>(fl & (BMF_TOPDOWN | BMF_DONTCACHE | BMF_USERMEM | BMF_NOTSYSMEM));
  if (fl & BMF_TOPDOWN) {
    so.pvScan0 = pvBits;
    so.lDelta = static_cast<LONG>(stride);
  } else {
    so.pvScan0 = static_cast<BYTE*>(pvBits) + stride * static_cast<std::uint64_t>(sizl.cy - 1);
    so.lDelta = -static_cast<LONG>(stride);
  }
  return reinterpret_cast<HBITMAP>(enter(std::move(surface)));
}

HSURF WINAPI EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
  if (sizl.cx <= 0 || sizl.cy <= 0 || raster::bits_per_pixel(iFormatCompat) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto surface = std::make_shared<SurfaceObject>();
  surface->so.dhsurf = dhsurf;
  surface->so.sizlBitmap = sizl;
  surface->so.iBitmapFormat = iFormatCompat;
  surface->so.iType = STYPE_DEVICE;
  return enter(std::move(surface));
}

BOOL WINAPI EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks) {
  auto surface = surface_object(hsurf);
  Device* device = device_of(hdev);
  if (!surface || !device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  surface->so.hdev = hdev;
  surface->so.dhpdev = device->pdev();
  surface->hooks = flHooks & HOOK_FLAGS;
  surface->associated = true;
  return TRUE;
}

BOOL WINAPI EngMarkBandingSurface(HSURF hsurf) {
  auto surface = surface_object(hsurf);
  if (!surface) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  surface->banding = true;
  return TRUE;
}

SURFOBJ* WINAPI EngLockSurface(HSURF hsurf) {
  auto surface = surface_object(hsurf);
  if (!surface) return nullptr;
  LockTable& table = lock_table();
  std::lock_guard lock(table.mutex);
  auto& entry = table.locks[&surface->so];
  entry.first = surface;
  ++entry.second;
  return &surface->so;
}

void WINAPI EngUnlockSurface(SURFOBJ* pso) {
  LockTable& table = lock_table();
  std::lock_guard lock(table.mutex);
  auto it = table.locks.find(pso);
  if (it != table.locks.end() && --it->second.second == 0) table.locks.erase(it);
}

BOOL WINAPI EngDeleteSurface(HSURF hsurf) {
  if (!surface_object(hsurf) || !winplat::remove_gdi_object(hsurf)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
