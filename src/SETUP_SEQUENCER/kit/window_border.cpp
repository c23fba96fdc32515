/*
 * Paints a window's four border strips in the border colour. The border image itself is resized
 * into the vertical strip and drawn at both sides; its horizontal member becomes the strip drawn
 * at the top and bottom.
 */
#include "kit/window_border.h"

void DrawWindowBorder(CWindowBorder& border, HDC dc, const RECT& frame, int width, int height, int thickness) {
  const COLORREF colour = border.GetBorderColour();
  border.Create(thickness, frame.bottom - frame.top);
  border.Fill(colour);
  border.Draw(dc, 0, 0);
  border.Draw(dc, width - thickness, 0);
  CBitmapEx& horizontal = border.HorizontalStrip();
  horizontal.Create(frame.right - frame.left, thickness);
  horizontal.Fill(colour);
  horizontal.Draw(dc, 0, 0);
  horizontal.Draw(dc, 0, height - thickness);
}
