// Application bitmaps as engine bitmaps over their own rows, their colours as an engine palette.

#include "gdi/dc/bitmap_surface.h"

#include <cstring>

namespace winplat::gdi::dc {
namespace {

// Zero marks an unsupported bit count. The constructor then returns without creating a surface.
ULONG format_of(WORD bits) {
  switch (bits) {
    case 1: return BMF_1BPP;
    case 4: return BMF_4BPP;
    case 8: return BMF_8BPP;
    case 16: return BMF_16BPP;
    case 24: return BMF_24BPP;
    case 32: return BMF_32BPP;
    default: return 0;
  }
}

// Red goes in the low byte and blue in the third, the same order as a COLORREF.
ULONG rgb_of(const RGBQUAD& q) { return q.rgbRed | (ULONG{q.rgbGreen} << 8) | (ULONG{q.rgbBlue} << 16); }

// For up to 8 bits the table has exactly 2^bits entries. A colour table is padded with zeros or
// cut to fit, so a 4-bit bitmap with 5 colours gets 11 zero entries. mono replaces the table with
// its two colours. Wider bitmaps use BI_BITFIELDS masks from the first three colour entries, else
// 5-5-5 masks for 16 bits, else BGR.
HPALETTE palette_of(const BitmapObject& bitmap, const COLORREF* mono) {
  const WORD bits = bitmap.header.biBitCount;
  if (bits <= 8) {
    std::vector<ULONG> colors;
    if (mono) {
      colors.assign(mono, mono + 2);
    } else {
      for (const RGBQUAD& q : bitmap.colors) colors.push_back(rgb_of(q));
    }
    colors.resize(std::size_t{1} << bits, 0);
    return EngCreatePalette(PAL_INDEXED, static_cast<ULONG>(colors.size()), colors.data(), 0, 0, 0);
  }
  if (bitmap.header.biCompression == BI_BITFIELDS && bitmap.colors.size() >= 3) {
    ULONG masks[3];
    std::memcpy(masks, bitmap.colors.data(), sizeof masks);
    return EngCreatePalette(PAL_BITFIELDS, 0, nullptr, masks[0], masks[1], masks[2]);
  }
  if (bits == 16) return EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0x7C00, 0x03E0, 0x001F);
  return EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
}

}  // namespace

bool is_monochrome_device_bitmap(const BitmapObject& bitmap) {
  return bitmap.device_bitmap && bitmap.header.biBitCount == 1;
}

BitmapSurface::BitmapSurface(const BitmapObject& bitmap, HPALETTE target_palette, const COLORREF* mono) {
  const BITMAPINFOHEADER& h = bitmap.header;
  const ULONG format = format_of(h.biBitCount);
  const LONG rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const std::size_t stride = bitmap.stride();
  // The bits must hold stride × |height| bytes. If this check fails, or the engine cannot create
  // the surface, the object is left with no surface, palette or translation.
  if (!format || h.biWidth <= 0 || rows <= 0 || bitmap.bits.size() < stride * static_cast<std::size_t>(rows)) return;
  // A DIB with a positive height keeps its rows bottom-up. The engine writes these rows only when the
  // bitmap is a drawing target, which its owner allows by selecting it into a memory context.
  surface_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{h.biWidth, rows}, static_cast<LONG>(stride), format,
                                                     h.biHeight < 0 ? BMF_TOPDOWN : 0,
                                                     const_cast<BYTE*>(bitmap.bits.data())));
  if (!surface_) return;
  object_ = EngLockSurface(surface_);
  palette_ = palette_of(bitmap, mono);
  // Attaching the palette tells the engine how to read the source pixels. A translation to the
  // target palette is made only when one is given.
  if (auto surface = surface_object(surface_)) surface->palette = palette_object(palette_);
  if (target_palette) xlate_ = make_xlate(palette_object(palette_), palette_object(target_palette));
}

BitmapSurface::~BitmapSurface() {
  // The translation is dropped first because it was built from the palette objects. The surface is
  // unlocked before it is deleted.
  xlate_.reset();
  if (palette_) EngDeletePalette(palette_);
  if (object_) EngUnlockSurface(object_);
  if (surface_) EngDeleteSurface(surface_);
}

}  // namespace winplat::gdi::dc
