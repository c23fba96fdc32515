// Painting in the user library: FillRect, FrameRect, DrawFocusRect, DrawIcon and DrawIconEx over the graphics
// calls (a window's context logs each as one call; a hollow brush paints, and logs, nothing), the system
// colours, and the count of the process's GDI objects.

#include <algorithm>
#include <array>
#include <vector>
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

bool record(HDC hdc, const char* operation, const RECT& rect, COLORREF color, HANDLE object, UINT format = 0) {
  winplat::gdi::DrawCall call;
  call.operation = operation;
  call.rect = rect;
  call.color = color;
  call.object = object;
  call.format = format;
  return winplat::gdi::record_draw(hdc, std::move(call));
}

bool is_hollow(HBRUSH brush) {
  const auto object = winplat::lookup_gdi_object_as<winplat::gdi::dc::BrushObject>(brush);
  return object && object->style == BS_NULL;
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

// Paints rectangles with a brush or a system colour given as COLOR_ index + 1.
BOOL paint_rects(HDC hdc, const RECT* rects, std::size_t count, HBRUSH brush) {
  const auto value = reinterpret_cast<ULONG_PTR>(brush);
  const bool system = value > 0 && value <= kSystemColors.size();
  HBRUSH painting = system ? CreateSolidBrush(kSystemColors[value - 1]) : brush;
  BOOL painted = TRUE;
  for (std::size_t i = 0; i < count; ++i) painted = paint_rect(hdc, rects[i], painting, PATCOPY) && painted;
  if (system) DeleteObject(painting);
  return painted;
}

// The edges of a rectangle one pixel wide (top, bottom, left, right), each pixel in one edge only, so that an
// inverting frame inverts it once; none for an empty rectangle.
std::vector<RECT> edges_of(const RECT& r) {
  std::vector<RECT> edges;
  if (r.right <= r.left || r.bottom <= r.top) return edges;
  for (const RECT& edge : {RECT{r.left, r.top, r.right, r.top + 1}, RECT{r.left, r.bottom - 1, r.right, r.bottom},
                           RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1},
                           RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}})
    if (edge.bottom > edge.top && std::none_of(edges.begin(), edges.end(), [&edge](const RECT& e) {
          return e.left == edge.left && e.top == edge.top && e.right == edge.right && e.bottom == edge.bottom;
        }))
      edges.push_back(edge);
  return edges;
}

// The image of an icon to draw at a width: one of that width, else the first.
const winplat::IconImage* image_for_drawing(const winplat::IconObject& icon, int width) {
  for (const winplat::IconImage& image : icon.images)
    if (image.width == width) return &image;
  return icon.images.empty() ? nullptr : &icon.images.front();
}

// The header of a DIB icon image, or false.
bool image_header(const winplat::IconImage& image, BITMAPINFOHEADER* header) {
  if (image.data.size() < sizeof *header) return false;
  std::memcpy(header, image.data.data(), sizeof *header);
  return true;
}

// Draws a DIB icon image as Windows does, stretched to cx by cy: the AND mask clears what the image covers
// (DI_MASK), the colour image is then XORed in (DI_IMAGE; copied when drawn without its mask).
BOOL draw_icon_image(HDC hdc, int x, int y, int cx, int cy, const winplat::IconImage& image, UINT flags) {
  BITMAPINFOHEADER header{};
  if (!image_header(image, &header)) return FALSE;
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
  if ((flags & DI_MASK) &&
      !StretchDIBits(hdc, x, y, cx, cy, 0, 0, width, height, data + mask_at, bmi, DIB_RGB_COLORS, SRCAND))
    return FALSE;
  if (!(flags & DI_IMAGE)) return TRUE;
  bmi->bmiHeader.biBitCount = header.biBitCount;
  bmi->bmiHeader.biClrUsed = static_cast<DWORD>(colors);
  std::memcpy(info.data() + sizeof header, data + colors_at, colors * sizeof(RGBQUAD));
  return StretchDIBits(hdc, x, y, cx, cy, 0, 0, width, height, data + image_at, bmi, DIB_RGB_COLORS,
                       (flags & DI_MASK) ? SRCINVERT : SRCCOPY) != 0;
}

// The size DrawIconEx draws at: as asked, else the system's icon size (DI_DEFAULTSIZE) or the image's own.
SIZE icon_draw_size(const winplat::IconObject& icon, int cx, int cy, UINT flags) {
  const winplat::IconImage* image = image_for_drawing(icon, kIconSize);
  BITMAPINFOHEADER header{};
  const bool own = !(flags & DI_DEFAULTSIZE) && image && image_header(*image, &header) && header.biWidth > 0;
  const SIZE fallback = own ? SIZE{header.biWidth, header.biHeight / 2} : SIZE{kIconSize, kIconSize};
  return SIZE{cx ? cx : fallback.cx, cy ? cy : fallback.cy};
}

}  // namespace

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc || !hbr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (is_hollow(hbr)) return 1;
  if (record(hDC, "FillRect", *lprc, brush_color(hbr), hbr)) return 1;
  return paint_rects(hDC, lprc, 1, hbr);
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc || !hbr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // An inverted rectangle draws nothing.
  if (lprc->right < lprc->left || lprc->bottom < lprc->top || is_hollow(hbr)) return 1;
  if (record(hDC, "FrameRect", *lprc, brush_color(hbr), hbr)) return 1;
  const std::vector<RECT> edges = edges_of(*lprc);
  return paint_rects(hDC, edges.data(), edges.size(), hbr);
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
  BOOL drawn = TRUE;
  for (const RECT& edge : edges_of(*lprc)) drawn = paint_rect(hDC, edge, brush, PATINVERT) && drawn;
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
  const winplat::IconImage* image = image_for_drawing(*icon, kIconSize);
  if (!image || !draw_icon_image(hDC, X, Y, kIconSize, kIconSize, *image, DI_NORMAL)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return TRUE;
}

// A flicker-free brush fills the icon's rectangle first, as the off-screen bitmap Windows draws in would be.
BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH hbrFlickerFreeDraw,
                       UINT diFlags) {
  const auto icon = winplat::icon_object(hIcon);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (cxWidth < 0 || cyWidth < 0 || !(diFlags & DI_NORMAL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const SIZE size = icon_draw_size(*icon, cxWidth, cyWidth, diFlags);
  const RECT rect{xLeft, yTop, xLeft + size.cx, yTop + size.cy};
  if (record(hdc, "DrawIconEx", rect, 0, hIcon, diFlags)) return TRUE;
  if (hbrFlickerFreeDraw && !FillRect(hdc, &rect, hbrFlickerFreeDraw)) return FALSE;
  if (icon->system_id) return TRUE;
  const winplat::IconImage* image = image_for_drawing(*icon, size.cx);
  if (!image || !draw_icon_image(hdc, xLeft, yTop, size.cx, size.cy, *image, diFlags)) {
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
