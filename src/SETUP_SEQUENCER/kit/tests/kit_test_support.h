#pragma once
// The kit's tests: 32-bit memory surfaces whose pixels a test reads back, bitmaps of a given depth, and icons.

#include <cstring>
#include <memory>
#include <vector>

#include "base/gdi_handles.h"
#include "gdi/wingdi.h"

namespace kit_test {

// A top-down 32-bit DIB section selected into a memory context, with its pixels reachable.
class MemorySurface {
 public:
  MemorySurface(int width, int height, COLORREF fill) : width_(width) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<BYTE*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) Set(x, y, fill);
    }
  }
  ~MemorySurface() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;

  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const {
    const BYTE* pixel = bits_ + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return RGB(pixel[2], pixel[1], pixel[0]);
  }
  void Set(int x, int y, COLORREF colour) {
    BYTE* pixel = bits_ + (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixel[0] = GetBValue(colour);
    pixel[1] = GetGValue(colour);
    pixel[2] = GetRValue(colour);
    pixel[3] = 0;
  }

 private:
  int width_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  BYTE* bits_ = nullptr;
};

// A bottom-up DIB section of the depth, its rows (bottom row first) copied from `rows` (each padded to 4
// bytes by the caller).
inline HBITMAP MakeBitmap(int width, int height, int bitsPerPixel, const std::vector<BYTE>& rows) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
  info.header.biCompression = BI_RGB;
  for (int i = 0; i < 256; ++i) info.colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr && bits != nullptr) std::memcpy(bits, rows.data(), rows.size());
  return bitmap;
}

// A square 24-bit icon of one image: its left half opaque in the colour, its right half transparent.
inline HICON MakeIcon(int side, COLORREF colour) {
  winplat::IconImage image{side, side, 0, 1, 24, {}};
  const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), side, 2 * side, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const auto* headerBytes = reinterpret_cast<const BYTE*>(&header);
  image.data.assign(headerBytes, headerBytes + sizeof header);
  const std::size_t colourStride = (static_cast<std::size_t>(side) * 3 + 3) / 4 * 4;
  const std::size_t maskStride = (static_cast<std::size_t>(side) + 31) / 32 * 4;
  std::vector<BYTE> colourRow(colourStride, 0);
  std::vector<BYTE> maskRow(maskStride, 0);
  for (int x = 0; x < side; ++x) {
    if (x < side / 2) {
      colourRow[x * 3] = GetBValue(colour);
      colourRow[x * 3 + 1] = GetGValue(colour);
      colourRow[x * 3 + 2] = GetRValue(colour);
    } else {
      maskRow[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));  // a set mask bit is transparent
    }
  }
  for (int y = 0; y < side; ++y) image.data.insert(image.data.end(), colourRow.begin(), colourRow.end());
  for (int y = 0; y < side; ++y) image.data.insert(image.data.end(), maskRow.begin(), maskRow.end());
  auto icon = std::make_shared<winplat::IconObject>();
  icon->images.push_back(std::move(image));
  return static_cast<HICON>(winplat::insert_gdi_object(icon));
}

}  // namespace kit_test
