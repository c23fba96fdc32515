// Palettes of surfaces: the device's own, or the engine's palette for the bitmap's format.

#include "gdi/raster/palettes.h"

#include <array>

#include "gdi/engine.h"

namespace winplat::gdi::raster {
namespace {

// Holds the colours in index order.
std::shared_ptr<PaletteObject> indexed(std::vector<ULONG> colors) {
  auto palette = std::make_shared<PaletteObject>();
  palette->mode = PAL_INDEXED;
  palette->colors = std::move(colors);
  return palette;
}

std::shared_ptr<PaletteObject> make_default_palette(ULONG format) {
  switch (format) {
    case BMF_1BPP: return indexed({0x000000, 0xFFFFFF});
    case BMF_4BPP: {
      std::vector<ULONG> colors;
      for (ULONG i = 0; i < 16; ++i)
        colors.push_back((i & 1 ? 0x0000FFu : 0) | (i & 2 ? 0x00FF00u : 0) | (i & 4 ? 0xFF0000u : 0));
      return indexed(std::move(colors));
    }
    case BMF_8BPP: {
      std::vector<ULONG> colors;
      // Index i fills all three bytes, so index 0x80 is 0x808080.
      for (ULONG i = 0; i < 256; ++i) colors.push_back(i | i << 8 | i << 16);
      return indexed(std::move(colors));
    }
    case BMF_16BPP: {
      auto palette = std::make_shared<PaletteObject>();
      palette->mode = PAL_BITFIELDS;
      // Five bits per channel, with red in bits 10-14, green in bits 5-9 and blue in bits 0-4; bit
      // 15 is unused.
      palette->masks[0] = 0x7C00;
      palette->masks[1] = 0x03E0;
      palette->masks[2] = 0x001F;
      return palette;
    }
    // Format 0, 24 and 32 bpp, and any other value fall to PAL_BGR.
    default: {
      auto palette = std::make_shared<PaletteObject>();
      palette->mode = PAL_BGR;
      return palette;
    }
  }
}

}  // namespace

std::shared_ptr<PaletteObject> default_palette(ULONG format) {
  // Built once on the first call and shared by every caller. Slot n serves format value n, since
  // BMF_1BPP to BMF_32BPP are 1 to 6.
  static const std::array<std::shared_ptr<PaletteObject>, 7> palettes = {
      make_default_palette(0),         make_default_palette(BMF_1BPP),  make_default_palette(BMF_4BPP),
      make_default_palette(BMF_8BPP),  make_default_palette(BMF_16BPP), make_default_palette(BMF_24BPP),
      make_default_palette(BMF_32BPP)};
  // Values past the table get the 24 bpp palette.
  return palettes[format < palettes.size() ? format : BMF_24BPP];
}

std::shared_ptr<PaletteObject> surface_palette(const SURFOBJ* surface) {
  // A null surface is read as 24 bpp BGR.
  if (!surface) return default_palette(BMF_24BPP);
  // A palette attached to the surface object comes first.
  if (auto object = surface_object(surface); object && object->palette) return object->palette;
  // The device's palette describes its surface and every bitmap in the device's own format.
  if (Device* device = device_of(surface->hdev)) {
    const SURFOBJ* device_surface = device->surface();
    // A device's non-bitmap surfaces always take the device palette; bitmaps take it only when
    // their format equals the device surface's format.
    if (surface->iType != STYPE_BITMAP ||
        (device_surface && device_surface->iBitmapFormat == surface->iBitmapFormat)) {
      if (auto palette = palette_object(device->dev_info().hpalDefault)) return palette;
    }
  }
  // Also reached when the device has no default palette object.
  return default_palette(surface->iBitmapFormat);
}

// Output formats not listed here map to 24 bpp.
ULONG halftone_bitmap_format(ULONG ht_output_format) {
  switch (ht_output_format) {
    case HT_FORMAT_1BPP: return BMF_1BPP;
    case HT_FORMAT_4BPP:
    case HT_FORMAT_4BPP_IRGB: return BMF_4BPP;
    case HT_FORMAT_8BPP: return BMF_8BPP;
    case HT_FORMAT_16BPP: return BMF_16BPP;
    case HT_FORMAT_32BPP: return BMF_32BPP;
    default: return BMF_24BPP;
  }
}

}  // namespace winplat::gdi::raster
