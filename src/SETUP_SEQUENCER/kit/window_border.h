#pragma once
// The dark blue border the kit-styled windows paint around their client area.

#include "kit/bitmap_ex.h"

// The vertical strip (the image itself), the horizontal strip and the border colour (0, 43, 95).
class CWindowBorder : public CBitmapEx {
 public:
  CWindowBorder() = default;
  COLORREF GetBorderColour() const { return colour_; }
  CBitmapEx& HorizontalStrip() { return horizontal_; }

 private:
  CBitmapEx horizontal_;
  COLORREF colour_ = RGB(0, 43, 95);
};

// Paints a vertical strip thickness x frame height at x 0 and x = width - thickness, and a horizontal strip
// frame width x thickness at y 0 and y = height - thickness, in the border colour; `frame` gives the strips'
// lengths, (width, height) the client area's bottom-right corner.
void DrawWindowBorder(CWindowBorder& border, HDC dc, const RECT& frame, int width, int height, int thickness);
