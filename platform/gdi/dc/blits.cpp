// Block transfers: PatBlt, BitBlt, StretchBlt, PlgBlt, StretchDIBits and SetDIBitsToDevice. Sources are the
// bitmaps of memory device contexts or the caller's DIB. A printer's context hands them to its driver, a
// memory context's bitmap takes them from the engine, a window's context logs them.
//
// Between monochrome and colour the blits follow Windows: a monochrome device bitmap drawn onto colour
// takes the target context's text colour for its 0 bits and its background colour for its 1 bits; a colour
// source drawn onto a monochrome target becomes 1 (white) where it shows the source context's background
// colour and 0 (black) elsewhere.

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/winerror.h"
#include "gdi/dc/logical_palettes.h"
#include "gdi/dc/mapping.h"
#include "gdi/dc/render.h"
#include "gdi/dc/window_records.h"
#include "gdi/raster/pixels.h"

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

LONG width_of(const RECTL& r) { return r.right - r.left; }
LONG height_of(const RECTL& r) { return r.bottom - r.top; }

// The target rectangle of a logical origin and extent, in device pixels.
RECTL target_of(const DcState& state, int x, int y, int w, int h) {
  const POINTL a = to_device(state, POINT{x, y});
  const POINTL b = to_device(state, POINT{x + w, y + h});
  return ordered(RECTL{a.x, a.y, b.x, b.y});
}

// An empty bitmap of the source's depth and colours at another size.
std::shared_ptr<BitmapObject> blank_like(const BitmapObject& source, LONG width, LONG height) {
  auto bitmap = std::make_shared<BitmapObject>();
  bitmap->header = source.header;
  bitmap->header.biWidth = width;
  bitmap->header.biHeight = source.header.biHeight < 0 ? -height : height;
  bitmap->colors = source.colors;
  bitmap->device_bitmap = source.device_bitmap;
  bitmap->header.biSizeImage = static_cast<DWORD>(bitmap->stride() * static_cast<std::size_t>(height));
  bitmap->bits.assign(bitmap->header.biSizeImage, 0);
  return bitmap;
}

// The source rectangle stretched to a size in the source's own terms, so that a raster operation can then
// combine it with the target pixel for pixel.
std::shared_ptr<BitmapObject> stretched(const BitmapObject& source, const RECTL& from, LONG width, LONG height,
                                        DcState& state, int mode) {
  auto result = blank_like(source, width, height);
  BitmapSurface in(source, nullptr, nullptr);
  BitmapSurface out(*result, nullptr, nullptr);
  if (!in.valid() || !out.valid()) return nullptr;
  RECTL target{0, 0, width, height};
  RECTL source_rect = from;
  POINTL origin{state.brush_origin.x, state.brush_origin.y};
  if (!EngStretchBlt(out.object(), in.object(), nullptr, nullptr, nullptr, &state.color_adjustment, &origin, &target,
                     &source_rect, nullptr, static_cast<ULONG>(mode)))
    return nullptr;
  return result;
}

// A monochrome device bitmap of the source: 1 where the source pixel shows `background`, 0 elsewhere.
std::shared_ptr<BitmapObject> background_mask(const BitmapObject& source, COLORREF background) {
  BitmapSurface surface(source, nullptr, nullptr);
  const auto view = surface.valid() ? raster::pixel_view(surface.object()) : std::nullopt;
  const auto palette = palette_object(surface.palette());
  if (!view || !palette) return nullptr;
  auto mask = std::make_shared<BitmapObject>();
  mask->device_bitmap = true;
  mask->header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), view->width, -view->height, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  mask->colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  mask->header.biSizeImage = static_cast<DWORD>(mask->stride() * static_cast<std::size_t>(view->height));
  mask->bits.assign(mask->header.biSizeImage, 0);
  const raster::PixelView bits{mask->bits.data(), static_cast<LONG>(mask->stride()), view->width, view->height, BMF_1BPP};
  for (LONG y = 0; y < view->height; ++y)
    for (LONG x = 0; x < view->width; ++x)
      if (rgb_color(*palette, view->get(x, y)) == background) bits.set(x, y, 1);
  return mask;
}

// A monochrome bitmap that lets the source through where its bits are 1 and leaves the target where they
// are 0, from `origin` on over the size of the source rectangle.
struct Mask {
  const BitmapObject* bitmap = nullptr;
  POINTL origin{};
};

// The raster operations of a masked copy: the operation where the mask is 1, the target kept where it is 0.
ROP4 masked_rop4(DWORD rop) { return (rop4_of(rop) & 0xFFu) | 0xAA00u; }

// Copies the source rectangle `from` of a bitmap to the target rectangle (device pixels) by the raster
// operation, through `mask` when one is given. `source_dc` is the memory context the bitmap is selected into,
// or null for a caller's DIB.
BOOL transfer(DeviceContext& dc, const BitmapObject& bitmap, const DeviceContext* source_dc, RECTL target,
              RECTL from, DWORD rop, const Mask* mask = nullptr) {
  DrawRecords records(dc);
  if (!records.clip_to(target)) return TRUE;
  std::shared_ptr<BitmapObject> made;  // a stretched or converted copy of the source
  std::shared_ptr<BitmapObject> made_mask;
  const BitmapObject* source = &bitmap;
  POINTL mask_point = mask ? mask->origin : POINTL{};
  const bool same_size = width_of(target) == width_of(from) && height_of(target) == height_of(from);
  // Operations other than a plain copy combine the target with a source of its own size.
  if (!same_size && (rop != SRCCOPY || mask)) {
    made = stretched(*source, from, width_of(target), height_of(target), dc.state, dc.state.stretch_mode);
    if (!made) return fail(ERROR_INVALID_PARAMETER);
    source = made.get();
    if (mask) {
      // Mask bits are taken as they are, never blended.
      const RECTL mask_from{mask_point.x, mask_point.y, mask_point.x + width_of(from), mask_point.y + height_of(from)};
      made_mask = stretched(*mask->bitmap, mask_from, width_of(target), height_of(target), dc.state, COLORONCOLOR);
      if (!made_mask) return fail(ERROR_INVALID_PARAMETER);
      mask_point = POINTL{0, 0};
    }
    from = RECTL{0, 0, width_of(target), height_of(target)};
  }
  const bool mono_target = records.target_format() == BMF_1BPP;
  if (mono_target && source_dc && !is_monochrome_device_bitmap(*source)) {
    made = background_mask(*source, resolve_color(*source_dc, source_dc->state.bk_color));
    if (!made) return fail(ERROR_INVALID_PARAMETER);
    source = made.get();
  }
  const COLORREF colors[2] = {resolve_color(dc, dc.state.text_color), resolve_color(dc, dc.state.bk_color)};
  const bool mono_colors = !mono_target && is_monochrome_device_bitmap(*source);
  BitmapSurface surface(*source, records.target_palette(), mono_colors ? colors : nullptr);
  if (!surface.valid()) return fail(ERROR_INVALID_PARAMETER);
  if (width_of(target) == width_of(from) && height_of(target) == height_of(from)) {
    Brush* brush = uses_pattern(rop) ? records.fill() : nullptr;
    POINTL source_point{from.left, from.top};
    if (mask) {
      BitmapSurface mask_surface(made_mask ? *made_mask : *mask->bitmap, nullptr, nullptr);
      if (!mask_surface.valid()) return fail(ERROR_INVALID_PARAMETER);
      return records.canvas().bit_blt(surface.object(), mask_surface.object(), records.clip(), surface.xlate(),
                                      &target, &source_point, &mask_point, brush, records.brush_origin(),
                                      masked_rop4(rop));
    }
    return records.canvas().bit_blt(surface.object(), nullptr, records.clip(), surface.xlate(), &target,
                                    &source_point, nullptr, brush, records.brush_origin(), rop4_of(rop));
  }
  return records.canvas().stretch_blt(surface.object(), nullptr, records.clip(), surface.xlate(),
                                      &dc.state.color_adjustment, records.brush_origin(), &target, &from, nullptr,
                                      static_cast<ULONG>(dc.state.stretch_mode));
}

// A window's log of a blit: the target in logical units as given, the source bitmap and the operation.
bool record_blit(const DeviceContext& dc, const char* operation, int x, int y, int w, int h, HANDLE bitmap,
                 DWORD rop) {
  DrawCall call;
  call.operation = operation;
  call.rect = RECT{x, y, x + w, y + h};
  call.color = uses_pattern(rop) ? brush_color(dc) : 0;
  call.object = bitmap;
  call.rop = rop;
  return record_on_window(dc, std::move(call));
}

BOOL blit(const char* operation, HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
          int ySrc, int wSrc, int hSrc, DWORD rop, const Mask* mask = nullptr) {
  auto dc = dc_of(hdcDest);
  if (!dc) return FALSE;
  if (!uses_source(rop)) return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
  auto source_dc = dc_of(hdcSrc);
  if (!source_dc) return FALSE;
  if (record_blit(*dc, operation, xDest, yDest, wDest, hDest, source_dc->state.bitmap.handle, rop)) return TRUE;
  if (!dc->draws_pixels()) return fail(ERROR_NOT_SUPPORTED);
  // Printers' and windows' surfaces cannot be read back.
  if (!source_dc->memory()) return fail(ERROR_NOT_SUPPORTED);
  const auto bitmap = source_dc->bitmap();
  if (!bitmap) return fail(ERROR_INVALID_PARAMETER);
  const RECTL from = target_of(source_dc->state, xSrc, ySrc, wSrc, hSrc);
  return transfer(*dc, *bitmap, source_dc.get(), target_of(dc->state, xDest, yDest, wDest, hDest), from, rop,
                  mask);
}

// The caller's DIB as a bitmap; its colour table holds RGB colours, or with DIB_PAL_COLORS 16-bit indexes
// into the context's selected palette. `band_rows`, when not 0, is the number of rows the bits hold of a
// taller DIB. Null when it is malformed.
std::shared_ptr<BitmapObject> caller_dib(const DeviceContext& dc, const void* bits, const BITMAPINFO* info, UINT usage,
                                         LONG band_rows = 0) {
  BITMAPINFOHEADER h = info->bmiHeader;
  if (band_rows > 0) h.biHeight = h.biHeight < 0 ? -band_rows : band_rows;
  const std::size_t colors = h.biClrUsed ? h.biClrUsed
                             : h.biBitCount <= 8 ? (std::size_t{1} << h.biBitCount)
                             : h.biCompression == BI_BITFIELDS ? 3 : 0;
  const std::size_t rows = static_cast<std::size_t>(h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight);
  const std::size_t stride = (static_cast<std::size_t>(std::max<LONG>(h.biWidth, 0)) * h.biBitCount + 31) / 32 * 4;
  if (rows > (1u << 16) || stride > (1u << 20) || colors > 256 || h.biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
  // The packed form (header, colours, rows), checked as a resource bitmap is.
  std::vector<BYTE> packed;
  const auto* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
  // Deeper bitmaps have no colour table to map (at most their masks), so their usage makes no difference.
  if (usage == DIB_PAL_COLORS && h.biBitCount <= 8) {
    const auto resolved = palette_index_colors(dc, reinterpret_cast<const WORD*>(table), colors);
    if (!resolved) return nullptr;
    BITMAPINFOHEADER header = h;
    header.biSize = sizeof header;
    packed.resize(sizeof header + colors * sizeof(RGBQUAD));
    std::memcpy(packed.data(), &header, sizeof header);
    std::memcpy(packed.data() + sizeof header, resolved->data(), colors * sizeof(RGBQUAD));
  } else {
    const std::size_t header_size = std::min<std::size_t>(h.biSize, 4096) + colors * sizeof(RGBQUAD);
    packed.resize(header_size);
    std::memcpy(packed.data(), info, header_size);
    std::memcpy(packed.data(), &h, sizeof h);
  }
  const auto* rows_begin = static_cast<const BYTE*>(bits);
  packed.insert(packed.end(), rows_begin, rows_begin + stride * rows);
  return BitmapObject::from_packed_dib(packed.data(), packed.size());
}

}  // namespace

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  if (uses_source(rop)) return fail(ERROR_INVALID_PARAMETER);
  if (record_blit(*dc, "PatBlt", x, y, w, h, nullptr, rop)) return TRUE;
  if (!dc->draws_pixels()) return fail(ERROR_NOT_SUPPORTED);
  DrawRecords records(*dc);
  RECTL target = target_of(dc->state, x, y, w, h);
  if (!records.clip_to(target)) return TRUE;
  Brush* brush = uses_pattern(rop) ? records.fill() : nullptr;
  if (uses_pattern(rop) && !brush) return TRUE;  // a null brush paints nothing
  return records.canvas().bit_blt(nullptr, nullptr, records.clip(), nullptr, &target, nullptr, nullptr, brush,
                                  records.brush_origin(), rop4_of(rop));
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  return blit("StretchBlt", hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return blit("BitBlt", hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

// Only parallelograms that are upright rectangles are drawn (corners upper left, upper right, lower left, in
// that order); a turned, sheared or mirrored one is not supported.
BOOL WINAPI PlgBlt(HDC hdcDest, const POINT* lpPoint, HDC hdcSrc, int xSrc, int ySrc, int width, int height,
                   HBITMAP hbmMask, int xMask, int yMask) {
  if (!lpPoint) return fail(ERROR_INVALID_PARAMETER);
  const POINT& corner = lpPoint[0];
  const int target_width = lpPoint[1].x - corner.x;
  const int target_height = lpPoint[2].y - corner.y;
  if (lpPoint[1].y != corner.y || lpPoint[2].x != corner.x || target_width <= 0 || target_height <= 0 ||
      width <= 0 || height <= 0)
    return fail(ERROR_NOT_SUPPORTED);
  if (!hbmMask)
    return blit("PlgBlt", hdcDest, corner.x, corner.y, target_width, target_height, hdcSrc, xSrc, ySrc, width,
                height, SRCCOPY);
  const auto mask_bitmap = bitmap_object(hbmMask);
  if (!mask_bitmap || mask_bitmap->header.biBitCount != 1 || xMask < 0 || yMask < 0 ||
      xMask + width > mask_bitmap->header.biWidth || yMask + height > std::abs(mask_bitmap->header.biHeight))
    return fail(ERROR_INVALID_PARAMETER);
  const Mask mask{mask_bitmap.get(), POINTL{xMask, yMask}};
  return blit("PlgBlt", hdcDest, corner.x, corner.y, target_width, target_height, hdcSrc, xSrc, ySrc, width, height,
              SRCCOPY, &mask);
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop) {
  auto dc = dc_of(hdc);
  if (!dc) return 0;
  if (!lpbmi || !lpBits || (iUsage != DIB_RGB_COLORS && iUsage != DIB_PAL_COLORS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (record_blit(*dc, "StretchDIBits", xDest, yDest, DestWidth, DestHeight, nullptr, rop)) return std::abs(SrcHeight);
  if (!dc->draws_pixels()) return fail(ERROR_NOT_SUPPORTED);
  auto bitmap = caller_dib(*dc, lpBits, lpbmi, iUsage);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Source coordinates of a DIB count from its lower left corner.
  const LONG rows = bitmap->header.biHeight < 0 ? -bitmap->header.biHeight : bitmap->header.biHeight;
  const LONG top = bitmap->header.biHeight > 0 ? rows - (ySrc + SrcHeight) : ySrc;
  const RECTL from = ordered(RECTL{xSrc, top, xSrc + SrcWidth, top + SrcHeight});
  if (!transfer(*dc, *bitmap, nullptr, target_of(dc->state, xDest, yDest, DestWidth, DestHeight), from, rop))
    return 0;
  return std::abs(SrcHeight);
}

// The bits hold `cLines` scan lines of the DIB from scan line `StartScan` on (counted from the DIB's origin,
// its lower left corner when bottom-up); only the part of the source rectangle inside them is drawn.
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const VOID* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  auto dc = dc_of(hdc);
  if (!dc) return 0;
  if (!lpbmi || !lpvBits || (ColorUse != DIB_RGB_COLORS && ColorUse != DIB_PAL_COLORS) || cLines == 0 ||
      cLines > (1u << 16) || w > (1u << 20) || h > (1u << 16) || StartScan > (1u << 20)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int width = static_cast<int>(w);
  const int height = static_cast<int>(h);
  const int band = static_cast<int>(cLines);
  if (record_blit(*dc, "SetDIBitsToDevice", xDest, yDest, width, height, nullptr, SRCCOPY)) return band;
  if (!dc->draws_pixels()) return fail(ERROR_NOT_SUPPORTED);
  auto bitmap = caller_dib(*dc, lpvBits, lpbmi, ColorUse, band);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The scan lines of the source rectangle that the bits hold, counted like StartScan.
  const int first_scan = static_cast<int>(StartScan);
  const int low = std::max(ySrc, first_scan);
  const int high = std::min(ySrc + height, first_scan + band);
  const int left = std::max(xSrc, 0);
  const int right = std::min(xSrc + width, static_cast<int>(bitmap->header.biWidth));
  if (low >= high || left >= right) return band;
  const bool bottom_up = lpbmi->bmiHeader.biHeight > 0;
  // Rows of the band bitmap top down, and where the topmost of them lands.
  const LONG top = bottom_up ? band - (high - first_scan) : low - first_scan;
  const int target_y = bottom_up ? yDest + (ySrc + height - high) : yDest + (low - ySrc);
  const RECTL from{left, top, right, top + (high - low)};
  const RECTL target = target_of(dc->state, xDest + (left - xSrc), target_y, right - left, high - low);
  if (!transfer(*dc, *bitmap, nullptr, target, from, SRCCOPY)) return 0;
  return band;
}
