// Painting in the user library: FillRect, DrawFocusRect and DrawIcon over the graphics calls (a window's
// context logs each as one call), the system colours, and the count of the process's GDI objects.

#include <array>
#include <cstring>

#include "base/resources.h"
#include "base/winerror.h"
#include "gdi/dc/window_records.h"
#include "gdi/wingdi.h"
#include "ui/winuser.h"

namespace {

// Windows' default scheme, by COLOR_ index.
constexpr std::array<COLORREF, COLOR_MENUBAR + 1> kSystemColors = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
    RGB(240, 240, 240)};

constexpr int kIconSize = 32;

bool record(HDC hdc, const char* operation, const RECT& rect, COLORREF color, HANDLE object) {
  winplat::gdi::DrawCall call;
  call.operation = operation;
  call.rect = rect;
  call.color = color;
  call.object = object;
  return winplat::gdi::record_draw(hdc, std::move(call));
}

// The colour of a solid brush (a system colour brush given as COLOR_ index + 1, as FillRect allows).
COLORREF brush_color(HBRUSH brush) {
  const auto value = reinterpret_cast<ULONG_PTR>(brush);
  if (value > 0 && value <= kSystemColors.size()) return kSystemColors[value - 1];
  const auto object = winplat::lookup_gdi_object_as<winplat::gdi::dc::BrushObject>(brush);
  return object ? object->color : 0;
}

// Paints a rectangle with a brush and a raster operation, the context's brush restored afterwards.
BOOL paint_rect(HDC hdc, const RECT& rect, HBRUSH brush, DWORD rop) {
  HGDIOBJ previous = SelectObject(hdc, brush);
  if (!previous) return FALSE;
  const BOOL painted = PatBlt(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, rop);
  SelectObject(hdc, previous);
  return painted;
}

// The image of an icon to draw at the standard size: one of that size, else the first.
const winplat::IconImage* image_for_drawing(const winplat::IconObject& icon) {
  for (const winplat::IconImage& image : icon.images)
    if (image.width == kIconSize) return &image;
  return icon.images.empty() ? nullptr : &icon.images.front();
}

// Draws a DIB icon image as Windows does: the AND mask clears what the image covers, the colour image is
// then XORed in.
BOOL draw_icon_image(HDC hdc, int x, int y, const winplat::IconImage& image) {
  BITMAPINFOHEADER header{};
  if (image.data.size() < sizeof header) return FALSE;
  std::memcpy(&header, image.data.data(), sizeof header);
  const LONG width = header.biWidth, height = header.biHeight / 2;
  if (header.biSize != sizeof header || width <= 0 || height <= 0 || width > 256 || height > 256 ||
      header.biPlanes != 1 || header.biCompression != BI_RGB ||
      (header.biBitCount != 1 && header.biBitCount != 4 && header.biBitCount != 8 && header.biBitCount != 24 &&
       header.biBitCount != 32))
    return FALSE;
  const std::size_t colors = header.biBitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount) : 0;
  const std::size_t color_stride = (static_cast<std::size_t>(width) * header.biBitCount + 31) / 32 * 4;
  const std::size_t mask_stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  const std::size_t colors_at = sizeof header, image_at = colors_at + colors * sizeof(RGBQUAD);
  const std::size_t mask_at = image_at + color_stride * static_cast<std::size_t>(height);
  if (colors > 256 || mask_at + mask_stride * static_cast<std::size_t>(height) > image.data.size()) return FALSE;

  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader = header;
  bmi->bmiHeader.biHeight = height;
  bmi->bmiHeader.biSizeImage = 0;
  // The mask first: 1 keeps the target, 0 clears it.
  bmi->bmiHeader.biBitCount = 1;
  bmi->bmiHeader.biClrUsed = 2;
  const RGBQUAD black_white[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::memcpy(info.data() + sizeof header, black_white, sizeof black_white);
  const BYTE* data = image.data.data();
  if (!StretchDIBits(hdc, x, y, kIconSize, kIconSize, 0, 0, width, height, data + mask_at, bmi, DIB_RGB_COLORS, SRCAND))
    return FALSE;
  bmi->bmiHeader.biBitCount = header.biBitCount;
  bmi->bmiHeader.biClrUsed = static_cast<DWORD>(colors);
  std::memcpy(info.data() + sizeof header, data + colors_at, colors * sizeof(RGBQUAD));
  return StretchDIBits(hdc, x, y, kIconSize, kIconSize, 0, 0, width, height, data + image_at, bmi, DIB_RGB_COLORS,
                       SRCINVERT) != 0;
}

}  // namespace

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc || !hbr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (record(hDC, "FillRect", *lprc, brush_color(hbr), hbr)) return 1;
  const auto value = reinterpret_cast<ULONG_PTR>(hbr);
  if (value > 0 && value <= kSystemColors.size()) {
    HBRUSH system = CreateSolidBrush(kSystemColors[value - 1]);
    const BOOL painted = paint_rect(hDC, *lprc, system, PATCOPY);
    DeleteObject(system);
    return painted;
  }
  return paint_rect(hDC, *lprc, hbr, PATCOPY);
}

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (!lprc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (record(hDC, "DrawFocusRect", *lprc, 0, nullptr)) return TRUE;
  // A dotted frame one pixel wide, inverted so that a second call takes it away again.
  static const WORD kDots[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP dots = CreateBitmap(8, 8, 1, 1, kDots);
  HBRUSH brush = CreatePatternBrush(dots);
  const COLORREF text = SetTextColor(hDC, RGB(0, 0, 0));
  const COLORREF background = SetBkColor(hDC, RGB(255, 255, 255));
  const RECT& r = *lprc;
  const RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                         {r.left, r.bottom - 1, r.right, r.bottom},
                         {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                         {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
  BOOL drawn = TRUE;
  for (const RECT& edge : edges) drawn = paint_rect(hDC, edge, brush, PATINVERT) && drawn;
  SetTextColor(hDC, text);
  SetBkColor(hDC, background);
  DeleteObject(brush);
  DeleteObject(dots);
  return drawn;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  const auto icon = winplat::icon_object(hIcon);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (record(hDC, "DrawIcon", RECT{X, Y, X + kIconSize, Y + kIconSize}, 0, hIcon)) return TRUE;
  // The system's icons have no pictures here.
  if (icon->system_id) return TRUE;
  const winplat::IconImage* image = image_for_drawing(*icon);
  if (!image || !draw_icon_image(hDC, X, Y, *image)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetSysColor(int nIndex) {
  return nIndex >= 0 && static_cast<std::size_t>(nIndex) < kSystemColors.size() ? kSystemColors[static_cast<std::size_t>(nIndex)] : 0;
}

DWORD WINAPI GetGuiResources(HANDLE, DWORD uiFlags) {
  // Only this process's objects are known; a window is no GDI object.
  if (uiFlags != GR_GDIOBJECTS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return static_cast<DWORD>(winplat::gdi_object_count());
}
