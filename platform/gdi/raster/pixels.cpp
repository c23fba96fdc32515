// Reading and writing single pixels of engine bitmaps in every uncompressed format.

#include "gdi/raster/pixels.h"

#include <algorithm>
#include <cstring>

namespace winplat::gdi::raster {
namespace {

void store_bytes(BYTE* p, ULONG value, int count) {
  // Least significant byte first, so store_bytes(p, 0x112233, 3) writes 33 22 11.
  for (int i = 0; i < count; ++i) p[i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

ULONG bits_per_pixel(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

ULONG value_mask(ULONG format) {
  const ULONG bits = bits_per_pixel(format);
  // Shifting a 32-bit value by 32 is undefined, so 32 bpp gets all bits by name; an unknown format
  // has 0 bits and a mask of 0.
  return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

ULONG PixelView::get(LONG x, LONG y) const {
  const BYTE* p = row(y);
  switch (format) {
    // Bit 7 of each byte is the leftmost pixel, so x 10 is bit 5 of byte 1.
    case BMF_1BPP: return (p[x >> 3] >> (7 - (x & 7))) & 1u;
    // The high nibble holds the even pixel.
    case BMF_4BPP: return (x & 1 ? p[x >> 1] : p[x >> 1] >> 4) & 0xFu;
    case BMF_8BPP: return p[x];
    case BMF_16BPP: p += x * 2; return p[0] | p[1] << 8;
    case BMF_24BPP: p += x * 3; return p[0] | p[1] << 8 | p[2] << 16;
    // The top byte is widened to ULONG before the shift, so it never shifts into the sign bit of
    // an int.
    case BMF_32BPP: p += x * 4; return p[0] | p[1] << 8 | p[2] << 16 | static_cast<ULONG>(p[3]) << 24;
    default: return 0;
  }
}

// Neither get nor set checks bounds; callers keep x and y inside the view.
void PixelView::set(LONG x, LONG y, ULONG value) const {
  BYTE* p = row(y);
  switch (format) {
    case BMF_1BPP: {
      const BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
      // Read-modify-write, because neighbouring pixels share the byte.
      p[x >> 3] = static_cast<BYTE>(value & 1 ? p[x >> 3] | bit : p[x >> 3] & ~bit);
      break;
    }
    case BMF_4BPP:
      if (x & 1)
        p[x >> 1] = static_cast<BYTE>((p[x >> 1] & 0xF0) | (value & 0xF));
      else
        p[x >> 1] = static_cast<BYTE>((p[x >> 1] & 0x0F) | (value & 0xF) << 4);
      break;
    case BMF_8BPP: p[x] = static_cast<BYTE>(value); break;
    case BMF_16BPP: store_bytes(p + x * 2, value, 2); break;
    case BMF_24BPP: store_bytes(p + x * 3, value, 3); break;
    case BMF_32BPP: store_bytes(p + x * 4, value, 4); break;
    default: break;
  }
}

void PixelView::fill(LONG y, LONG left, LONG right, ULONG value) const {
  // An empty or reversed range changes nothing.
  if (left >= right) return;
  BYTE* p = row(y);
  const ULONG bits = bits_per_pixel(format);
  // Pixels below a byte share bytes, so they are set one at a time.
  if (bits < 8) {
    for (LONG x = left; x < right; ++x) set(x, y, value);
    return;
  }
  // The first pixel, then ever larger copies of what is already there.
  const std::size_t size = bits / 8;
  BYTE* start = p + size * static_cast<std::size_t>(left);
  const std::size_t total = size * static_cast<std::size_t>(right - left);
  store_bytes(start, value, static_cast<int>(size));
  // Each copy doubles what is filled and never overlaps its source, since chunk never exceeds
  // done. For 8 pixels of 4 bytes (32 bytes), the copies are 4, 8 and 16 bytes.
  for (std::size_t done = size; done < total;) {
    const std::size_t chunk = std::min(done, total - done);
    std::memcpy(start + done, start, chunk);
    done += chunk;
  }
}

std::optional<PixelView> pixel_view(const SURFOBJ* surface) {
  // Device surfaces, bitmaps without bits, formats of unknown depth and empty sizes give nothing.
  if (!surface || surface->iType != STYPE_BITMAP || !surface->pvScan0 || bits_per_pixel(surface->iBitmapFormat) == 0 ||
      surface->sizlBitmap.cx <= 0 || surface->sizlBitmap.cy <= 0)
    return std::nullopt;
  PixelView view;
  view.scan0 = static_cast<BYTE*>(surface->pvScan0);
  // A negative delta walks up from scan0, which then points at the top row of a bottom-up bitmap.
  view.delta = surface->lDelta;
  view.width = surface->sizlBitmap.cx;
  view.height = surface->sizlBitmap.cy;
  view.format = surface->iBitmapFormat;
  return view;
}

}  // namespace winplat::gdi::raster
