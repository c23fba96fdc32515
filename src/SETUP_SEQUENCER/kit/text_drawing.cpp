/*
 * Draws setup text in three ways. DrawTextBox lays out wrapped Tahoma text with DrawText and
 * shrinks the font to fit a box height. DrawGlyphText renders characters itself: it fetches 8-bit
 * gray glyph bitmaps and blends them into a CBitmapEx. DrawTransparentBitmap blits a bitmap with
 * its yellow pixels keyed out through a monochrome mask. SelectedFont scopes each font it is
 * given, so each function leaves the context's previous font selected and deletes the one it made.
 * The functions also put back the modes and colours they change.
 */
#include "kit/text_drawing.h"

#include <algorithm>
#include <vector>

#include "kit/font_charset.h"
#include "kit/kit_fonts.h"
#include "ui/winuser.h"

namespace {

// Pixels of exactly this yellow are left out by DrawTransparentBitmap.
constexpr COLORREF kTransparentColour = RGB(255, 255, 0);

// The font selected into a context for a scope; the context's previous font comes back after.
class SelectedFont {
 public:
  // SelectedFont takes ownership of the font and deletes it on destruction, so it must be given a
  // font made for it alone.
  SelectedFont(HDC dc, HFONT font) : dc_(dc), font_(font), previous_(SelectObject(dc, font)) {}
  ~SelectedFont() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

SIZE TextExtent(HDC dc, std::u16string_view text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

// The box arrives by value, so DT_CALCRECT changes only this copy. Its width sets where lines
// wrap, and the resulting height is returned.
int WrappedHeight(HDC dc, std::u16string_view text, RECT box, BYTE charset, int fontHeight, bool bold) {
  SelectedFont font(dc, MakeTahoma(fontHeight, bold ? FW_HEAVY : FW_MEDIUM, charset));
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_WORDBREAK | DT_VCENTER);
  return box.bottom - box.top;
}

// Each MAT2 entry is a FIXED of fraction then whole part, so {0, 1} is 1.0. This identity leaves
// glyphs unscaled and unrotated.
constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// Blends one gray glyph (levels 0 to 64, rows padded to 4 bytes, top row first) into the image with its top
// left corner at (left, top); pixels outside the image are left out.
void BlendGlyph(CBitmapEx& bitmap, const std::vector<BYTE>& levels, const GLYPHMETRICS& metrics, int left, int top,
                COLORREF colour, POINT& last, int& rightmost) {
  // Rows are padded to whole 4-byte units. For example, a black box 5 pixels wide has a pitch of
  // 8.
  const auto pitch = static_cast<std::size_t>((metrics.gmBlackBoxX + 3) & ~3u);
  for (UINT row = 0; row < metrics.gmBlackBoxY; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= bitmap.GetHeight()) continue;
    for (UINT column = 0; column < metrics.gmBlackBoxX; ++column) {
      const int x = left + static_cast<int>(column);
      if (x < 0 || x >= bitmap.GetWidth()) continue;
      const std::size_t at = pitch * row + column;
      // A glyph that reports more rows or columns than its buffer holds is cut off here rather
      // than read past.
      if (at >= levels.size()) continue;
      // Levels 0 to 64 become weights 0 to 252. For example, 32*256/65 = 126. Even full coverage
      // keeps 4/256 of the old colour.
      const unsigned weight = levels[at] * 256u / 65u;
      const COLORREF old = bitmap.GetPixel(x, y);
      const auto mix = [weight](unsigned text, unsigned before) {
        return static_cast<BYTE>((text * weight + before * (256u - weight)) / 256u);
      };
      bitmap.SetPixel(x, y, RGB(mix(GetRValue(colour), GetRValue(old)), mix(GetGValue(colour), GetGValue(old)),
                                mix(GetBValue(colour), GetBValue(old))));
      // last and rightmost follow every in-image pixel of the black box, whatever its level.
      last = POINT{x, y};
      rightmost = std::max(rightmost, x);
    }
  }
}

}  // namespace

SIZE MeasureText(std::u16string_view text, HDC dc) {
  // SetMapMode returns 0 when it fails, and then there is no earlier mode to restore.
  const int previousMode = SetMapMode(dc, MM_TEXT);
  const SIZE size = TextExtent(dc, text);
  if (previousMode != 0) SetMapMode(dc, previousMode);
  return size;
}

SIZE DrawTextBox(std::u16string_view text, const CBitmapEx& bitmap, HDC dc, int x, int y, COLORREF colour,
                 int fontHeight, int boxWidth, int boxHeight, bool bold) {
  // The character set follows the language the bitmap carries.
  const BYTE charset = FontCharsetForLanguage(bitmap.GetLanguage());
  const int weight = bold ? FW_HEAVY : FW_MEDIUM;
  SIZE textSize{};
  {
    // This first font only measures the text. The measurement sizes the box along any dimension
    // given as 0.
    SelectedFont font(dc, MakeTahoma(fontHeight, weight, charset));
    textSize = TextExtent(dc, text);
  }
  // A zero width or height takes the text's own. For example, x 20 with boxWidth 300 gives right
  // edge 320.
  RECT box{x, y, x + (boxWidth != 0 ? boxWidth : textSize.cx), y + (boxHeight != 0 ? boxHeight : textSize.cy)};
  if (boxWidth != 0) {
    int wrapped = WrappedHeight(dc, text, box, charset, fontHeight, bold);
    // Shrinking runs only when both width and height are given, and it never goes below 9. A start
    // at 20 takes at most 11 steps.
    while (boxHeight != 0 && wrapped > boxHeight && fontHeight > 9) {
      --fontHeight;
      wrapped = WrappedHeight(dc, text, box, charset, fontHeight, bold);
    }
    // Without a single-line box the text sits at the top: the offsets stand in for centring one or two lines.
    const int shift = wrapped <= 16 ? 12 : (wrapped <= 26 ? 8 : -1);
    // A wrapped height of 15 moves the box down 12, one of 20 down 8, and one of 40 up 1. The
    // bottom moves with the top, so the box keeps its height.
    box.top += shift;
    box.bottom += shift;
  }
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF previousColour = SetTextColor(dc, colour);
  {
    // The font is made again at the height the loop settled on, which may be smaller than the one
    // measured above.
    SelectedFont font(dc, MakeTahoma(fontHeight, weight, charset));
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, DT_WORDBREAK | DT_VCENTER | DT_NOCLIP);
  }
  SetTextColor(dc, previousColour);
  SetBkMode(dc, previousMode);
  // The returned size is the box's, which the shift does not change.
  return SIZE{box.right - box.left, box.bottom - box.top};
}

POINT DrawGlyphText(CBitmapEx& bitmap, int x, int y, std::u16string_view text, COLORREF colour, bool bold,
                    int* maxX) {
  HDC dc = CreateCompatibleDC(nullptr);
  // 8 points at the screen's resolution, rounded to whole pixels.
  const int height = -((8 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72);
  POINT last{x, y};
  // Starting from the caller's value lets several calls build up one rightmost column.
  int rightmost = maxX != nullptr ? *maxX : x;
  {
    SelectedFont font(dc, MakeTahoma(height, bold ? FW_BOLD : FW_NORMAL, DEFAULT_CHARSET));
    // The extent ignores line feeds, so its height is one line's height in this font.
    const int lineHeight = TextExtent(dc, text).cy;
    int penX = x;
    int lineTop = y;
    std::vector<BYTE> levels;
    for (const char16_t c : text) {
      if (c == u'\n') {
        penX = x;
        lineTop += lineHeight;
        continue;
      }
      GLYPHMETRICS metrics{};
      // A space asks only for its metrics and advances the pen without blending anything. If that
      // call fails, the pen does not move.
      if (c == u' ') {
        if (GetGlyphOutlineW(dc, c, GGO_METRICS, &metrics, 0, nullptr, &kIdentity) != GDI_ERROR) {
          penX += metrics.gmCellIncX;
        }
        continue;
      }
      const DWORD size = GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &kIdentity);
      if (size == GDI_ERROR) continue;
      // A glyph with no ink returns size 0 and is only advanced over.
      if (size > 0) {
        levels.assign(size, 0);
        if (GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &metrics, size, levels.data(), &kIdentity) == GDI_ERROR) continue;
        // lineTop plus lineHeight serves as the baseline, and the glyph origin's y is how far the
        // black box's top rises above it.
        BlendGlyph(bitmap, levels, metrics, penX + metrics.gmptGlyphOrigin.x,
                   lineTop + lineHeight - metrics.gmptGlyphOrigin.y, colour, last, rightmost);
      }
      penX += metrics.gmCellIncX;
    }
  }
  DeleteDC(dc);
  // The rightmost column is written back only when the caller asked for it.
  if (maxX != nullptr) *maxX = rightmost;
  return last;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  // A null bitmap or a failed GetObject gives 0 by 0, which makes DrawTransparentBitmap draw
  // nothing.
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  const SIZE size = BitmapSize(bitmap);
  if (size.cx == 0 || size.cy == 0) return;
  const int width = size.cx;
  const int height = size.cy;
  HDC image = CreateCompatibleDC(dc);
  HGDIOBJ imageBefore = SelectObject(image, bitmap);
  // A copy, so that masking out the yellow leaves the caller's bitmap as it was.
  HDC copy = CreateCompatibleDC(dc);
  HBITMAP copyBitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ copyBefore = SelectObject(copy, copyBitmap);
  BitBlt(copy, 0, 0, width, height, image, 0, 0, SRCCOPY);
  // The mask: 1 where the image is yellow.
  HDC mask = CreateCompatibleDC(dc);
  HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, nullptr);
  HGDIOBJ maskBefore = SelectObject(mask, maskBitmap);
  // When a colour image is copied into a monochrome one, pixels equal to the source's background
  // colour become 1 and all others 0. This sets yellow to 1.
  const COLORREF copyBackground = SetBkColor(copy, kTransparentColour);
  BitBlt(mask, 0, 0, width, height, copy, 0, 0, SRCCOPY);
  // The image's yellow pixels masked out.
  SetBkColor(copy, RGB(0, 0, 0));
  const COLORREF copyText = SetTextColor(copy, RGB(255, 255, 255));
  BitBlt(copy, 0, 0, width, height, mask, 0, 0, SRCAND);
  SetBkColor(copy, copyBackground);
  SetTextColor(copy, copyText);
  // The background under the image masked in, then the two combined.
  const COLORREF background = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  BitBlt(dc, x, y, width, height, mask, 0, 0, SRCAND);
  BitBlt(dc, x, y, width, height, copy, 0, 0, SRCPAINT);
  SetBkColor(dc, background);
  SetTextColor(dc, text);
  // Each bitmap is deselected before it is deleted. The caller's bitmap is only deselected, never
  // deleted.
  SelectObject(mask, maskBefore);
  DeleteObject(maskBitmap);
  DeleteDC(mask);
  SelectObject(copy, copyBefore);
  DeleteObject(copyBitmap);
  DeleteDC(copy);
  SelectObject(image, imageBefore);
  DeleteDC(image);
}
