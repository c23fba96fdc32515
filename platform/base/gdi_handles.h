#pragma once
// The process's table of GDI and icon objects, apart from the kernel handle table. Bitmaps, icons and
// cursors live here now; the graphics and user-interface areas add their own object kinds.
// HGDIOBJ is untyped, as on Windows, so that every object handle passes to DeleteObject; HBITMAP and HICON
// are distinct types; HCURSOR is HICON, as on Windows.

#include <cstddef>
#include <memory>
#include <vector>

#include "base/wintypes.h"

#define BI_RGB 0u
#define BI_RLE8 1u
#define BI_RLE4 2u
#define BI_BITFIELDS 3u

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(offsetof(BITMAPINFOHEADER, biWidth) == 4 && offsetof(BITMAPINFOHEADER, biPlanes) == 12);
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14 && offsetof(BITMAPINFOHEADER, biCompression) == 16);
static_assert(offsetof(BITMAPINFOHEADER, biClrUsed) == 32 && sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

// What GetObjectW reports for a bitmap.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
static_assert(offsetof(BITMAP, bmPlanes) == 16 && offsetof(BITMAP, bmBits) == 24 && sizeof(BITMAP) == 32);

namespace winplat {

class WINPLAT_VISIBLE GdiObject {
 public:
  virtual ~GdiObject();
  // The record GetObjectW copies for a kind the graphics area defines (a font's LOGFONTW); empty for the
  // kinds described here.
  virtual std::vector<BYTE> description() const;
};

// A device-independent bitmap as it was loaded: header, color table (or the three BI_BITFIELDS masks)
// and the pixel rows, each padded to 4 bytes.
class WINPLAT_VISIBLE BitmapObject : public GdiObject {
 public:
  // From a packed DIB (header, colors, bits) such as an RT_BITMAP resource; null when it is malformed.
  static std::shared_ptr<BitmapObject> from_packed_dib(const void* dib, std::size_t size);

  std::size_t stride() const;  // bytes per pixel row

  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> colors;
  std::vector<BYTE> bits;
  bool device_bitmap = false;  // made by CreateBitmap: one of one bit takes a context's text and background colours
  bool dib_section = false;    // made by CreateDIBSection: GetObjectW answers its rows as they lie, with their address
};

// One image of an icon as stored: its directory data and the image bytes (a DIB with its mask, or PNG).
struct IconImage {
  int width = 0;
  int height = 0;
  int color_count = 0;
  int planes = 0;
  int bit_count = 0;
  std::vector<BYTE> data;
};

class WINPLAT_VISIBLE IconObject : public GdiObject {
 public:
  std::vector<IconImage> images;  // empty for a system icon or cursor
  WORD system_id = 0;             // IDI_ / IDC_ number of a system icon or cursor
  bool cursor = false;
  bool shared = false;  // loaded by LoadIconW / LoadCursorW: never destroyed
};

// Enters an object; the handle keeps it alive until it is deleted.
WINPLAT_VISIBLE HGDIOBJ insert_gdi_object(std::shared_ptr<GdiObject> object);
WINPLAT_VISIBLE std::shared_ptr<GdiObject> lookup_gdi_object(HGDIOBJ handle);
WINPLAT_VISIBLE bool remove_gdi_object(HGDIOBJ handle);
// How many GDI objects live, icons and cursors (objects of the user library) left out.
WINPLAT_VISIBLE std::size_t gdi_object_count();

template <class T>
std::shared_ptr<T> lookup_gdi_object_as(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(lookup_gdi_object(handle));
}

// The bitmap behind a handle (header, colors, pixel rows), or null.
inline std::shared_ptr<BitmapObject> bitmap_object(HBITMAP bitmap) { return lookup_gdi_object_as<BitmapObject>(bitmap); }
inline std::shared_ptr<IconObject> icon_object(HICON icon) { return lookup_gdi_object_as<IconObject>(icon); }

}  // namespace winplat

WINBASEAPI BOOL WINAPI DeleteObject(HGDIOBJ ho);
WINBASEAPI BOOL WINAPI DestroyIcon(HICON hIcon);
WINBASEAPI BOOL WINAPI DestroyCursor(HCURSOR hCursor);
WINBASEAPI int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv);
