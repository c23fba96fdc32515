#pragma once
// Text of the setup windows: measured and drawn in Tahoma boxes on device contexts, or blended as
// anti-aliased glyphs straight into an image's pixels.

#include <string_view>

#include "kit/bitmap_ex.h"

// The text's extent in the context's selected font, measured in text mapping mode (the mode is restored).
SIZE MeasureText(std::u16string_view text, HDC dc);

// Draws the text word-wrapped and vertically centred in a box at (x, y) in Tahoma of the given height (weight
// 900 when bold, else 500; character set by the image's language), transparent, in the colour. Without a box
// width (0) the box is as wide as the text, without a box height as tall. With a box width the wrapped height
// decides the box's offset: 12 pixels down for at most 16 pixels, 8 down for 17 to 26, 1 up when taller; with a
// box height too, the font shrinks by 1 down to height 9 while the text is taller than the box. Answers the
// box size.
SIZE DrawTextBox(std::u16string_view text, const CBitmapEx& bitmap, HDC dc, int x, int y, COLORREF colour,
                 int fontHeight, int boxWidth, int boxHeight, bool bold);

// Blends the text into the image's pixels at (x, y) (y from the top) in Tahoma 8 points at the screen's
// resolution, 65 gray levels per glyph pixel: a line feed starts a new line, a blank only advances. Answers
// the last pixel written ((x, y) itself when none was) and raises *maxX to the rightmost pixel written.
POINT DrawGlyphText(CBitmapEx& bitmap, int x, int y, std::u16string_view text, COLORREF colour, bool bold,
                    int* maxX = nullptr);

// Paints the bitmap at (x, y) with its pure yellow (255, 255, 0) pixels left transparent.
void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y);
// A bitmap's width and height; none for a missing one.
SIZE BitmapSize(HBITMAP bitmap);
