/*
 * Keeps a 32-bit image as a bottom-up buffer of blue, green, red and reserved bytes. SetSize
 * rebuilds the matching file and info headers whenever the size changes. LoadFromBitmap copies
 * 16-, 24- and 32-bit GDI bitmaps into that layout; of a palette bitmap it keeps only the size.
 * The loaded handle, kept as the source, takes precedence in Draw until Create drops it. SetPixel
 * and GetPixel take top-down coordinates, which PixelOffset clamps and turns into bottom-up rows.
 */
#include "kit/bitmap_ex.h"

#include <algorithm>
#include <cstring>

namespace {

// 14 bytes of file header plus 40 of info header, which is also the pixel offset written into the
// file header.
constexpr std::uint32_t kHeadersSize = sizeof(BitmapFileHeader) + sizeof(BITMAPINFOHEADER);
static_assert(kHeadersSize == 54);

// A 5-bit channel widened to 8 bits, so that full intensity stays full.
BYTE Widen5(unsigned channel) { return static_cast<BYTE>((channel << 3) | (channel >> 2)); }

// The header that asks GetDIBits for bottom-up rows in the bitmap's own depth.
BITMAPINFOHEADER DibHeader(int width, int height, int bitsPerPixel) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitsPerPixel);
  header.biCompression = BI_RGB;
  return header;
}

}  // namespace

CBitmapEx::CBitmapEx() { SetSize(0, 0); }

CBitmapEx::~CBitmapEx() = default;

// A row of 32-bit pixels is always a whole number of 4-byte units, so width times 4 needs no
// padding. For example, 10x3 gives a stride of 40, 120 pixel bytes and a file size of 174. With
// holdsPixels false, the image size and width and height are still set, but the buffer stays
// empty.
void CBitmapEx::SetSize(int width, int height, bool holdsPixels) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  stride_ = width * 4;
  const auto pixelBytes =
      holdsPixels ? static_cast<std::uint32_t>(stride_) * static_cast<std::uint32_t>(height) : std::uint32_t{0};
  file_ = BitmapFileHeader{0x4D42, pixelBytes + kHeadersSize, 0, 0, kHeadersSize};
  info_ = DibHeader(width, height, 32);
  info_.biSizeImage = pixelBytes;
  pixels_.assign(pixelBytes, 0);
}

void CBitmapEx::Create(int width, int height) {
  source_ = nullptr;
  SetSize(width, height);
}

void CBitmapEx::Fill(COLORREF colour) {
  // The loop stops before any trailing partial pixel; each reserved byte is set to 0.
  for (std::size_t offset = 0; offset + 4 <= pixels_.size(); offset += 4) {
    pixels_[offset] = GetBValue(colour);
    pixels_[offset + 1] = GetGValue(colour);
    pixels_[offset + 2] = GetRValue(colour);
    pixels_[offset + 3] = 0;
  }
}

void CBitmapEx::LoadFromBitmap(HBITMAP bitmap) {
  source_ = bitmap;
  BITMAP description{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof description, &description) == 0) return;
  const int bits = description.bmBitsPixel;
  const int width = static_cast<int>(description.bmWidth);
  const int height = static_cast<int>(description.bmHeight);
  // For these depths only the size is kept. The handle stays the source, so Draw still paints it.
  if (bits < 9) {
    // A palette bitmap is painted from its handle; its size still places what is laid out around it.
    SetSize(width, height, false);
    return;
  }
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD masks[3];
  } info{DibHeader(width, height, bits), {}};
  // Source rows are padded to 4 bytes. For example, width 5 at 24 bits is 120 bits, which rounds
  // up to 128 bits, or 16 bytes.
  const std::size_t sourceStride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  std::vector<BYTE> rows(sourceStride * static_cast<std::size_t>(height));
  HDC screen = CreateCompatibleDC(nullptr);
  const int copied = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteDC(screen);
  // If fewer rows than the height are copied, the earlier buffer and headers stay as they were,
  // while the new handle remains the source.
  if (copied != height) return;
  SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    const BYTE* from = rows.data() + sourceStride * static_cast<std::size_t>(y);
    BYTE* to = pixels_.data() + static_cast<std::size_t>(stride_) * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x, to += 4) {
      // A 16-bit pixel is read low byte first. Its low 5 bits are blue, then green, then red. For
      // example, 0x7FFF gives 31 in each channel, and Widen5 turns 31 into 248|7 = 255.
      if (bits == 16) {
        const unsigned pixel = from[x * 2] | (from[x * 2 + 1] << 8);
        to[0] = Widen5(pixel & 0x1F);
        to[1] = Widen5((pixel >> 5) & 0x1F);
        to[2] = Widen5((pixel >> 10) & 0x1F);
        to[3] = 0;
      } else if (bits == 24) {
        // 24-bit rows are already in blue, green, red order; the fourth byte is cleared. 32-bit
        // pixels are copied whole, including their fourth byte.
        std::memcpy(to, from + x * 3, 3);
        to[3] = 0;
      } else {
        std::memcpy(to, from + x * 4, 4);
      }
    }
  }
}

void CBitmapEx::Draw(HDC dc, int x, int y) const {
  // A source handle is painted at its own size, whatever the buffer holds.
  if (source_ != nullptr) {
    BITMAP description{};
    if (GetObjectW(source_, sizeof description, &description) == 0) return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, source_);
    BitBlt(dc, x, y, description.bmWidth, description.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return;
  }
  if (pixels_.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader = info_;
  // The stored header has a positive height, so the bottom-up buffer appears the right way up.
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(GetWidth()), static_cast<DWORD>(GetHeight()), 0, 0, 0,
                    static_cast<UINT>(GetHeight()), pixels_.data(), &info, DIB_RGB_COLORS);
}

std::size_t CBitmapEx::PixelOffset(int x, int y) const {
  // SetPixel and GetPixel return before calling this when the buffer is empty.
  x = std::clamp(x, 0, GetWidth() - 1);
  y = std::clamp(y, 0, GetHeight() - 1);
  // Rows are stored bottom-up.
  const auto row = static_cast<std::size_t>(GetHeight() - 1 - y);
  return row * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(x) * 4;
}

void CBitmapEx::SetPixel(int x, int y, COLORREF colour) {
  if (pixels_.empty()) return;
  BYTE* pixel = pixels_.data() + PixelOffset(x, y);
  pixel[0] = GetBValue(colour);
  pixel[1] = GetGValue(colour);
  // The reserved byte is left as it was.
  pixel[2] = GetRValue(colour);
}

COLORREF CBitmapEx::GetPixel(int x, int y) const {
  if (pixels_.empty()) return 0;
  const BYTE* pixel = pixels_.data() + PixelOffset(x, y);
  return RGB(pixel[2], pixel[1], pixel[0]);
}
