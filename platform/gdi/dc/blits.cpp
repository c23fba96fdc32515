// Block transfers: PatBlt, BitBlt, StretchBlt and StretchDIBits. Sources are bitmaps of memory device
// contexts or the caller's DIB; the engine hands them to the driver as engine bitmaps with a colour
// translation into the device palette.

#include <algorithm>
#include <cstring>

#include "base/winerror.h"
#include "gdi/dc/mapping.h"
#include "gdi/dc/render.h"

using namespace winplat;
using namespace winplat::gdi;
using namespace winplat::gdi::dc;

namespace {

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Whether a ternary raster operation reads the source or the pattern.
bool uses_source(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000u) != 0; }
bool uses_pattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000u) != 0; }
ROP4 rop4_of(DWORD rop) {
  const ULONG rop3 = (rop >> 16) & 0xFF;
  return rop3 | (rop3 << 8);
}

RECTL ordered(RECTL r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// The target rectangle of a logical origin and extent, in device pixels.
RECTL target_of(const DcState& state, int x, int y, int w, int h) {
  const POINTL a = to_device(state, POINT{x, y});
  const POINTL b = to_device(state, POINT{x + w, y + h});
  return ordered(RECTL{a.x, a.y, b.x, b.y});
}

// Copies the source rectangle of a bitmap to the target rectangle; equal sizes go to DrvBitBlt with the
// raster operation, others to DrvStretchBlt (which copies only).
BOOL transfer(DeviceContext& dc, const BitmapObject& source, RECTL target, RECTL from, DWORD rop, bool mono) {
  DrawRecords records(dc);
  if (!records.clip_to(target)) return TRUE;
  const COLORREF colors[2] = {dc.state.text_color & 0x00FFFFFFu, dc.state.bk_color & 0x00FFFFFFu};
  BitmapSurface surface(source, dc.device->dev_info().hpalDefault, mono ? colors : nullptr);
  if (!surface.valid()) return fail(ERROR_INVALID_PARAMETER);
  const bool same_size = target.right - target.left == from.right - from.left &&
                         target.bottom - target.top == from.bottom - from.top;
  if (same_size) {
    Brush* brush = uses_pattern(rop) ? records.fill() : nullptr;
    POINTL source_point{from.left, from.top};
    return records.device().bit_blt(surface.object(), nullptr, records.clip(), surface.xlate(), &target, &source_point,
                                    nullptr, brush, records.brush_origin(), rop4_of(rop));
  }
  if (rop != SRCCOPY) return fail(ERROR_NOT_SUPPORTED);
  return records.device().stretch_blt(surface.object(), nullptr, records.clip(), surface.xlate(), nullptr, nullptr,
                                      &target, &from, nullptr, static_cast<ULONG>(dc.state.stretch_mode));
}

// The bitmap of a memory device context given as a blit's source.
std::shared_ptr<BitmapObject> source_bitmap(HDC source) {
  auto dc = dc_of(source);
  if (!dc) return nullptr;
  auto bitmap = std::dynamic_pointer_cast<BitmapObject>(dc->state.bitmap.object);
  if (!bitmap) SetLastError(ERROR_INVALID_PARAMETER);
  return bitmap;
}

}  // namespace

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  auto dc = drawing_dc_of(hdc);
  if (!dc) return FALSE;
  if (uses_source(rop)) return fail(ERROR_INVALID_PARAMETER);
  DrawRecords records(*dc);
  RECTL target = target_of(dc->state, x, y, w, h);
  if (!records.clip_to(target)) return TRUE;
  Brush* brush = uses_pattern(rop) ? records.fill() : nullptr;
  if (uses_pattern(rop) && !brush) return TRUE;  // a null brush paints nothing
  return records.device().bit_blt(nullptr, nullptr, records.clip(), nullptr, &target, nullptr, nullptr, brush,
                                  records.brush_origin(), rop4_of(rop));
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  auto dc = drawing_dc_of(hdcDest);
  if (!dc) return FALSE;
  if (!uses_source(rop)) return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
  auto source_dc = dc_of(hdcSrc);
  if (!source_dc) return FALSE;
  if (source_dc->device) return fail(ERROR_NOT_SUPPORTED);  // a printer's surface cannot be read back
  auto bitmap = source_bitmap(hdcSrc);
  if (!bitmap) return FALSE;
  const RECTL from = target_of(source_dc->state, xSrc, ySrc, wSrc, hSrc);
  return transfer(*dc, *bitmap, target_of(dc->state, xDest, yDest, wDest, hDest), from, rop,
                  bitmap->header.biBitCount == 1 && bitmap->header.biHeight < 0);
}

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop) {
  auto dc = drawing_dc_of(hdc);
  if (!dc) return 0;
  if (!lpbmi || !lpBits || iUsage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The packed form (header, colours, rows) of the caller's DIB, checked as a resource bitmap is.
  const BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  const std::size_t colors = h.biClrUsed ? h.biClrUsed
                             : h.biBitCount <= 8 ? (std::size_t{1} << h.biBitCount)
                             : h.biCompression == BI_BITFIELDS ? 3 : 0;
  const std::size_t header_size = std::min<std::size_t>(h.biSize, 4096) + std::min<std::size_t>(colors, 256) * sizeof(RGBQUAD);
  const std::size_t rows = static_cast<std::size_t>(h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight);
  const std::size_t stride = (static_cast<std::size_t>(std::max<LONG>(h.biWidth, 0)) * h.biBitCount + 31) / 32 * 4;
  if (rows > (1u << 16) || stride > (1u << 20)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<BYTE> packed(header_size + stride * rows);
  std::memcpy(packed.data(), lpbmi, header_size);
  std::memcpy(packed.data() + header_size, lpBits, stride * rows);
  auto bitmap = BitmapObject::from_packed_dib(packed.data(), packed.size());
  if (!bitmap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Source coordinates of a DIB count from its lower left corner.
  const LONG top = h.biHeight > 0 ? static_cast<LONG>(rows) - (ySrc + SrcHeight) : ySrc;
  const RECTL from = ordered(RECTL{xSrc, top, xSrc + SrcWidth, top + SrcHeight});
  if (!transfer(*dc, *bitmap, target_of(dc->state, xDest, yDest, DestWidth, DestHeight), from, rop, false)) return 0;
  return std::abs(SrcHeight);
}
