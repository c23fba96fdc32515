#pragma once
// A 32-bit pixel image that the setup windows build pixel by pixel and paint onto a device context.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/wingdi.h"

// The 14-byte head of a bitmap file, as the image keeps it beside its pixels.
#pragma pack(push, 2)
struct BitmapFileHeader {
  std::uint16_t type;  // "BM"
  std::uint32_t size;  // pixel bytes + 54
  std::uint16_t reserved1;
  std::uint16_t reserved2;
  std::uint32_t pixelOffset;  // 54
};
#pragma pack(pop)
static_assert(offsetof(BitmapFileHeader, size) == 2 && offsetof(BitmapFileHeader, pixelOffset) == 10);
static_assert(sizeof(BitmapFileHeader) == 14);

class CBitmapEx {
 public:
  CBitmapEx();
  virtual ~CBitmapEx();
  CBitmapEx(const CBitmapEx&) = delete;
  CBitmapEx& operator=(const CBitmapEx&) = delete;

  // A new buffer of width x height pixels (negative sizes count as 0), contents undefined until filled; a
  // source bitmap taken before is forgotten, so that painting shows the new pixels.
  void Create(int width, int height);
  // Every pixel in the colour (0x00BBGGRR).
  void Fill(COLORREF colour);
  // Keeps the handle (not owned) as the source that painting uses; bitmaps of 9 bits per pixel or more are
  // copied into the buffer as 32-bit pixels (16-bit ones as 5-5-5), rows bottom-up. Of a bitmap of 8 bits or
  // fewer only the size is taken; the buffer is left empty.
  void LoadFromBitmap(HBITMAP bitmap);
  // Copies the source bitmap when there is one, else the pixel buffer, to (x, y) at full size.
  void Draw(HDC dc, int x, int y) const;
  // y counts from the top row; x and y are clamped into the image; nothing without pixels.
  void SetPixel(int x, int y, COLORREF colour);
  // The colour at the clamped position; 0 without pixels.
  COLORREF GetPixel(int x, int y) const;

  int GetWidth() const { return static_cast<int>(info_.biWidth); }
  int GetHeight() const { return static_cast<int>(info_.biHeight); }
  bool HasPixels() const { return !pixels_.empty(); }
  HBITMAP GetSourceBitmap() const { return source_; }
  // The setup language index (4 at construction) that chooses the character set of texts drawn for it.
  int GetLanguage() const { return language_; }
  void SetLanguage(int language) { language_ = language; }
  const BitmapFileHeader& GetFileHeader() const { return file_; }
  const BITMAPINFOHEADER& GetInfoHeader() const { return info_; }
  // Bytes per row (width x 4); rows are stored bottom-up, each pixel blue, green, red, reserved.
  int GetStride() const { return stride_; }
  const std::vector<BYTE>& GetPixelBytes() const { return pixels_; }

 private:
  // The byte offset of the clamped pixel (x, y from the top).
  std::size_t PixelOffset(int x, int y) const;
  // The headers of a 32-bit image of that size, and a buffer of its pixels when it holds any.
  void SetSize(int width, int height, bool holdsPixels = true);

  int language_ = 4;
  BitmapFileHeader file_{};
  BITMAPINFOHEADER info_{};
  int stride_ = 0;
  std::vector<BYTE> pixels_;
  HBITMAP source_ = nullptr;
};
