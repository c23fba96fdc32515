// CreateCompatibleBitmap: a bitmap in the format of a context's surface. A window's context stands for a
// 32-bit display; a memory context's format is that of its selected bitmap (monochrome for a new one, as
// on Windows); a printer's is its surface's.

#include "base/winerror.h"
#include "gdi/dc/device_context.h"
#include "gdi/raster/pixels.h"

using namespace winplat;
using namespace winplat::gdi;
using namespace winplat::gdi::dc;

namespace {

constexpr int kDisplayBits = 32;

// The colour table of an indexed device bitmap: the entries of an indexed palette.
std::vector<RGBQUAD> table_of(const PaletteObject& palette) {
  std::vector<RGBQUAD> colors;
  for (ULONG rgb : palette.colors)
    colors.push_back(RGBQUAD{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb), 0});
  return colors;
}

// A bitmap like `model` (depth, colours, row order) at another size.
HBITMAP bitmap_like(const BitmapObject& model, int width, int height) {
  HBITMAP handle = CreateBitmap(width, height, 1, model.header.biBitCount, nullptr);
  const auto bitmap = bitmap_object(handle);
  if (!bitmap) return nullptr;
  bitmap->colors = model.colors;
  bitmap->device_bitmap = model.device_bitmap;
  if (model.header.biHeight > 0) bitmap->header.biHeight = height;
  bitmap->header.biCompression = model.header.biCompression;
  return handle;
}

}  // namespace

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  auto dc = dc_of(hdc);
  if (!dc) return nullptr;
  // An empty size gives the smallest monochrome bitmap.
  if (cx == 0 || cy == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
  if (dc->memory()) {
    const auto selected = dc->bitmap();
    return selected ? bitmap_like(*selected, cx, cy) : CreateBitmap(cx, cy, 1, 1, nullptr);
  }
  if (dc->window || !dc->device->surface()) return CreateBitmap(cx, cy, 1, kDisplayBits, nullptr);
  const ULONG format_bits = raster::bits_per_pixel(dc->device->surface()->iBitmapFormat);
  const int bits = format_bits != 0 ? static_cast<int>(format_bits) : kDisplayBits;
  HBITMAP handle = CreateBitmap(cx, cy, 1, static_cast<UINT>(bits), nullptr);
  const auto palette = palette_object(dc->device->dev_info().hpalDefault);
  if (const auto bitmap = bitmap_object(handle); bitmap && bits > 1 && bits <= 8 && palette && palette->mode == PAL_INDEXED)
    bitmap->colors = table_of(*palette);
  return handle;
}
