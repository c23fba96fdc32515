// Engine palettes and the device colour format each palette mode stands for.

#include <bit>

#include "base/winerror.h"
#include "gdi/engine_objects.h"

namespace winplat::gdi {
namespace {

ULONG red(ULONG rgb) { return rgb & 0xFF; }
ULONG green(ULONG rgb) { return (rgb >> 8) & 0xFF; }
ULONG blue(ULONG rgb) { return (rgb >> 16) & 0xFF; }

// An 8-bit channel placed into a bit-field mask, scaled to the field's width.
ULONG to_field(ULONG value, FLONG mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  const ULONG scaled = width >= 8 ? value << (width - 8) : value >> (8 - width);
  return (scaled << shift) & mask;
}

ULONG from_field(ULONG device, FLONG mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  const ULONG value = (device & mask) >> shift;
  return width >= 8 ? value >> (width - 8) : (value * 255 + ((1u << width) - 1) / 2) / ((1u << width) - 1);
}

ULONG squared_distance(ULONG a, ULONG b) {
  const auto d = [](ULONG x, ULONG y) { return (x > y ? x - y : y - x) * (x > y ? x - y : y - x); };
  return d(red(a), red(b)) + d(green(a), green(b)) + d(blue(a), blue(b));
}

}  // namespace

std::shared_ptr<PaletteObject> palette_object(HPALETTE palette) {
  return lookup_gdi_object_as<PaletteObject>(palette);
}

ULONG device_color(const PaletteObject& palette, ULONG rgb) {
  switch (palette.mode) {
    case PAL_RGB: return rgb & 0x00FFFFFF;
    case PAL_BGR: return red(rgb) << 16 | green(rgb) << 8 | blue(rgb);
    case PAL_BITFIELDS:
      return to_field(red(rgb), palette.masks[0]) | to_field(green(rgb), palette.masks[1]) |
             to_field(blue(rgb), palette.masks[2]);
    case PAL_INDEXED: {
      ULONG best = 0;
      for (ULONG i = 1; i < palette.colors.size(); ++i)
        if (squared_distance(palette.colors[i], rgb) < squared_distance(palette.colors[best], rgb)) best = i;
      return best;
    }
    default: return rgb & 0x00FFFFFF;
  }
}

ULONG rgb_color(const PaletteObject& palette, ULONG device) {
  switch (palette.mode) {
    case PAL_RGB: return device & 0x00FFFFFF;
    case PAL_BGR: return (device >> 16 & 0xFF) | (device & 0xFF00) | (device & 0xFF) << 16;
    case PAL_BITFIELDS:
      return from_field(device, palette.masks[0]) | from_field(device, palette.masks[1]) << 8 |
             from_field(device, palette.masks[2]) << 16;
    case PAL_INDEXED: return device < palette.colors.size() ? palette.colors[device] & 0x00FFFFFF : 0;
    default: return device & 0x00FFFFFF;
  }
}

}  // namespace winplat::gdi

using namespace winplat::gdi;

HPALETTE WINAPI EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen,
                                 FLONG flBlue) {
  auto palette = std::make_shared<PaletteObject>();
  palette->mode = iMode;
  switch (iMode) {
    case PAL_INDEXED:
      if (cColors == 0 || cColors > 65536 || !pulColors) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      palette->colors.assign(pulColors, pulColors + cColors);
      break;
    case PAL_BITFIELDS:
      if ((flRed | flGreen | flBlue) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      palette->masks[0] = flRed;
      palette->masks[1] = flGreen;
      palette->masks[2] = flBlue;
      break;
    case PAL_RGB:
    case PAL_BGR:
    case PAL_CMYK:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  return static_cast<HPALETTE>(winplat::insert_gdi_object(std::move(palette)));
}

BOOL WINAPI EngDeletePalette(HPALETTE hpal) {
  if (!palette_object(hpal) || !winplat::remove_gdi_object(hpal)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
