/*
 * Measures the desktop's system font once at construction, loads a BMPFILE resource into a CDib
 * and stretches it into the page's picture frame. Offsets and margins scale with the measured
 * height. LoadByFlag picks and keeps the resource so that LoadResource can load it again. Paint
 * relies on the height and large-font flag, which keep their defaults when measuring failed.
 */
#include "sheet/scalable_bmp.h"

#include <cmath>

#include "base/resources.h"
#include "ui/winuser.h"

namespace {

constexpr LONG kLargeFontAbove = 15;

}  // namespace

CScalableBMP::CScalableBMP() {
  const HWND desktop = GetDesktopWindow();
  if (!desktop) return;
  const HDC dc = GetDC(desktop);
  if (!dc) return;
  // MM_TEXT makes tmHeight a pixel count; when SetMapMode fails it returns 0, and then the font is
  // neither measured nor the mode restored.
  const int old_mode = SetMapMode(dc, MM_TEXT);
  TEXTMETRICW metrics{};
  if (old_mode != 0 && GetTextMetricsW(dc, &metrics)) {
    font_height_ = metrics.tmHeight;
    // A Japanese system font keeps the small layout whatever its height.
    large_font_ = metrics.tmCharSet != SHIFTJIS_CHARSET && metrics.tmHeight > kLargeFontAbove;
  }
  if (old_mode != 0) SetMapMode(dc, old_mode);
  ReleaseDC(desktop, dc);
}

BOOL CScalableBMP::LoadByFlag(BOOL second, HINSTANCE instance, WORD firstId, WORD secondId) {
  instance_ = instance;
  resource_id_ = second ? secondId : firstId;
  return LoadResource();
}

BOOL CScalableBMP::LoadResource() {
  dib_.Empty();
  const HRSRC found = FindResourceW(instance_, MAKEINTRESOURCEW(resource_id_), u"BMPFILE");
  if (!found) return FALSE;
  const HGLOBAL loaded = ::LoadResource(instance_, found);
  const auto* file = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
  if (!file) return FALSE;
  return dib_.LoadFromFileImage(file, SizeofResource(instance_, found));
}

void CScalableBMP::Paint(HWND page, CDC* dc) {
  const SIZE picture = dib_.GetDimensions();
  const HWND frame = GetDlgItem(page, kPictureFrameId);
  RECT r{};
  GetClientRect(frame, &r);

  // The offsets grow with the font: (9, 14) at 16 pixels, (12, 18) at 20.
  const double scale = 2.0 - 20.0 / font_height_;
  int x = static_cast<int>(std::ceil(12 * scale));
  const int y = static_cast<int>(std::ceil(18 * scale));
  // Only a 20-pixel font gets the 10-pixel bottom margin; 16 or any other height keeps 7.
  const int bottom_margin = font_height_ == 20 ? 10 : 7;

  const HDC hdc = dc->GetSafeHdc();
  const int old_mode = SetStretchBltMode(hdc, COLORONCOLOR);
  int width = r.right - 2;
  const int height = r.bottom - bottom_margin;
  int source_width = picture.cx;
  int source_height = picture.cy;
  // Example: frame width 200 and picture width 198 pass 197 < 198 < 200, so source and destination
  // are both 198 by r.bottom minus the margin.
  if (r.right - 3 < picture.cx && picture.cx < r.right) {
    // A picture one or two pixels narrower than the frame is shown at its own size, not stretched.
    source_width = width;
    source_height = height;
  } else if (large_font_) {
    // The large-font shift applies only when the near-fit case did not: 3 pixels right and 3
    // narrower.
    x += 3;
    width = r.right - 5;
  }
  if (dib_.Header()) {
    StretchDIBits(hdc, x, y, width, height, 0, 0, source_width, source_height, dib_.Bits(), dib_.Header(),
                  DIB_PAL_COLORS, SRCCOPY);
  }
  SetStretchBltMode(hdc, old_mode);
  InvalidateRect(frame, &r, FALSE);
}
