/*
 * Tests the drawing helpers of text_drawing. DrawTextBox is checked through the DrawText calls a
 * RecordingDC records: its vertical offsets and its font shrinking. MeasureText is checked for
 * keeping the mapping mode. DrawGlyphText is checked for blending gray glyph levels into a
 * CBitmapEx and for its handling of spaces and line feeds. DrawTransparentBitmap is checked for
 * keying out yellow on a memory surface.
 */
#include "kit/text_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "kit/tests/kit_test_support.h"
#include "ui/afxwin.h"
#include "ui_test_support.h"

namespace {

using kit_test::MemorySurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);

class TextDrawingTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window_ = CreateWindowExW(0, AfxRegisterWndClass(0), u"Box", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window_);
    UiTest::TearDown();
  }
  // The one DrawText the box drew on the window.
  winplat::ui::DrawCall DrawBox(std::u16string_view text, int fontHeight, int boxWidth, int boxHeight) {
    winplat::ui::clear_drawn_calls();
    {
      winplat::ui::RecordingDC dc(window_);
      CBitmapEx language;
      // The default CBitmapEx only supplies the language from which the character set is chosen.
      // The box always starts at (20, 30) in colour RGB(1, 2, 3).
      DrawTextBox(text, language, dc.handle(), 20, 30, RGB(1, 2, 3), fontHeight, boxWidth, boxHeight, false);
    }
    // Exactly one DrawText is expected per box. A second one fails the test, and none yields an
    // empty call.
    std::optional<winplat::ui::DrawCall> drawn;
    for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
      if (call.operation == "DrawText") {
        EXPECT_FALSE(drawn.has_value()) << "one DrawText";
        drawn = call;
      }
    }
    EXPECT_TRUE(drawn.has_value());
    return drawn.value_or(winplat::ui::DrawCall{});
  }

  HWND window_ = nullptr;
};

TEST_F(TextDrawingTest, ABoxOfGivenWidthMovesOneLineDown12AndTwoLines8) {
  // One line at height 13 wraps to at most 16 pixels, so the box moves down 12 to top 42, and
  // width 300 puts its right edge at 320.
  const winplat::ui::DrawCall oneLine = DrawBox(u"Choose a mode:", 13, 300, 0);
  EXPECT_EQ(oneLine.rect.top, 30 + 12);
  EXPECT_EQ(oneLine.rect.left, 20);
  EXPECT_EQ(oneLine.rect.right, 320);
  EXPECT_EQ(oneLine.color, RGB(1, 2, 3));

  const winplat::ui::DrawCall twoLines = DrawBox(u"Choose a mode for the installation now", 13, 150, 0);
  // More than 16 but not over 26 pixels of wrapped text takes the middle shift of 8.
  ASSERT_GT(twoLines.placed.bottom - twoLines.placed.top, 16);
  EXPECT_EQ(twoLines.rect.top, 30 + 8);

  const winplat::ui::DrawCall manyLines = DrawBox(u"one two three four five six seven eight nine ten", 13, 60, 0);
  // Wrapped text taller than 26 pixels moves the box up by 1.
  EXPECT_EQ(manyLines.rect.top, 30 - 1);

  // Without a width the box is the text's own size and stays where it was put.
  const winplat::ui::DrawCall unboxed = DrawBox(u"Setup", 13, 0, 0);
  // A zero width skips the wrapping and the shift, so the top stays at y.
  EXPECT_EQ(unboxed.rect.top, 30);
  EXPECT_GT(unboxed.rect.right, 20);
}

TEST_F(TextDrawingTest, ATextTallerThanItsBoxShrinksItsFontDownTo9) {
  const std::u16string text = u"one two three four five six seven eight nine ten eleven twelve";
  // A box height of 5 fits no font, so the shrinking stops at its floor of 9. The result has the
  // same wrapped height as a box that starts at 9.
  const winplat::ui::DrawCall atNine = DrawBox(text, 9, 80, 0);
  const winplat::ui::DrawCall shrunk = DrawBox(text, 20, 80, 5);
  EXPECT_EQ(shrunk.placed.bottom - shrunk.placed.top, atNine.placed.bottom - atNine.placed.top);
  // A zero box height turns the shrinking off, so the font stays at 20.
  const winplat::ui::DrawCall unshrunk = DrawBox(text, 20, 80, 0);
  EXPECT_GT(unshrunk.placed.bottom - unshrunk.placed.top, atNine.placed.bottom - atNine.placed.top);
  // A box the text meets at some height keeps the largest font that fits.
  const int roomy = unshrunk.placed.bottom - unshrunk.placed.top;
  // A box exactly as tall as the text at 20 stops the loop at once, so the font keeps 20.
  const winplat::ui::DrawCall fitting = DrawBox(text, 20, 80, roomy);
  EXPECT_EQ(fitting.placed.bottom - fitting.placed.top, roomy);
}

TEST_F(TextDrawingTest, MeasureTextKeepsTheContextsMappingMode) {
  MemorySurface surface(10, 10, kWhite);
  // MeasureText switches to MM_TEXT to measure and must put MM_LOMETRIC back afterwards.
  SetMapMode(surface.dc(), MM_LOMETRIC);
  const SIZE size = MeasureText(u"Setup", surface.dc());
  EXPECT_GT(size.cx, 0);
  EXPECT_GT(size.cy, 0);
  EXPECT_EQ(GetMapMode(surface.dc()), MM_LOMETRIC);
}

// Every pixel of the image as it stands.
std::vector<COLORREF> Pixels(const CBitmapEx& image) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) pixels.push_back(image.GetPixel(x, y));
  }
  return pixels;
}

TEST_F(TextDrawingTest, GlyphsBlendTheTextColourByTheirGrayLevels) {
  CBitmapEx image;
  image.Create(60, 30);
  image.Fill(RGB(0, 0, 255));
  int maxX = 0;
  const POINT last = DrawGlyphText(image, 5, 2, u"IH", RGB(200, 100, 0), false, &maxX);
  // Full coverage (level 64, weight 252) over blue.
  const COLORREF full = RGB(200 * 252 / 256, 100 * 252 / 256, 255 * 4 / 256);
  int rightmost = -1;
  bool fullSeen = false;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      const COLORREF pixel = image.GetPixel(x, y);
      if (pixel == RGB(0, 0, 255)) continue;
      rightmost = std::max(rightmost, x);
      fullSeen = fullSeen || pixel == full;
      // Every changed pixel is the blend of one of the 65 levels.
      bool blended = false;
      for (unsigned level = 1; level <= 64 && !blended; ++level) {
        // This mirrors BlendGlyph's weight formula. Level 0 gives weight 0 and leaves the pixel
        // blue, so the loop skips it.
        const unsigned a = level * 256 / 65;
        blended = pixel == RGB(200 * a / 256, 100 * a / 256, 255 * (256 - a) / 256);
      }
      EXPECT_TRUE(blended) << x << "," << y;
    }
  }
  EXPECT_TRUE(fullSeen);
  // maxX reports the rightmost column the glyphs wrote, which here is the rightmost changed
  // column.
  EXPECT_EQ(maxX, rightmost);
  EXPECT_GE(last.x, 5);
  EXPECT_LE(last.x, rightmost);
}

TEST_F(TextDrawingTest, ASpaceLeavesItsCellUntouchedAndOnlyAdvances) {
  CBitmapEx blank;
  blank.Create(40, 20);
  blank.Fill(kWhite);
  // maxX starts at 3 and is only ever raised. Spaces blend nothing, so both it and the returned
  // point stay at the start.
  int maxX = 3;
  const POINT last = DrawGlyphText(blank, 3, 4, u"  ", RGB(0, 0, 0), false, &maxX);
  EXPECT_EQ(Pixels(blank), std::vector<COLORREF>(40 * 20, kWhite));
  EXPECT_EQ(maxX, 3);
  EXPECT_EQ(last.x, 3);
  EXPECT_EQ(last.y, 4);

  // " I" at x is "I" drawn one space further on, with the space's columns untouched.
  CBitmapEx spaced;
  spaced.Create(40, 20);
  spaced.Fill(kWhite);
  DrawGlyphText(spaced, 3, 4, u" I", RGB(0, 0, 0), true);
  bool matched = false;
  // The space's advance is found by trying each offset from 1 to 19 until the plain "I" matches.
  for (int advance = 1; advance < 20 && !matched; ++advance) {
    CBitmapEx plain;
    plain.Create(40, 20);
    plain.Fill(kWhite);
    DrawGlyphText(plain, 3 + advance, 4, u"I", RGB(0, 0, 0), true);
    matched = Pixels(plain) == Pixels(spaced);
  }
  EXPECT_TRUE(matched);
}

TEST_F(TextDrawingTest, ALineFeedStartsTheNextLineAtTheStartColumn) {
  CBitmapEx one;
  one.Create(40, 60);
  one.Fill(kWhite);
  const POINT single = DrawGlyphText(one, 6, 2, u"I", RGB(0, 0, 0), false);
  CBitmapEx two;
  two.Create(40, 60);
  two.Fill(kWhite);
  // The line feed sends the pen back to x 6, so the second "I" ends in the same column one line
  // lower.
  const POINT second = DrawGlyphText(two, 6, 2, u"I\nI", RGB(0, 0, 0), false);
  EXPECT_EQ(second.x, single.x);
  EXPECT_GT(second.y, single.y);
}

TEST_F(TextDrawingTest, TransparentBitmapsLeaveTheirYellowOut) {
  MemorySurface surface(6, 2, RGB(10, 20, 30));
  // Bottom row: yellow, red; top row: blue, yellow.
  HBITMAP bitmap = kit_test::MakeBitmap(2, 2, 32, {0, 255, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 0});
  DrawTransparentBitmap(surface.dc(), bitmap, 3, 0);
  // The blue pixel lands at (3, 0), while the yellow beside it at (4, 0) shows the surface's own
  // colour.
  EXPECT_EQ(surface.At(3, 0), RGB(0, 0, 255));
  EXPECT_EQ(surface.At(4, 0), RGB(10, 20, 30));
  EXPECT_EQ(surface.At(3, 1), RGB(10, 20, 30));
  EXPECT_EQ(surface.At(4, 1), RGB(255, 0, 0));
  // Column 2 lies left of the bitmap and stays untouched.
  EXPECT_EQ(surface.At(2, 0), RGB(10, 20, 30));
  // The caller's bitmap keeps its yellow.
  CBitmapEx copy;
  copy.LoadFromBitmap(bitmap);
  EXPECT_EQ(copy.GetPixel(0, 1), RGB(255, 255, 0));
  DeleteObject(bitmap);
}

}  // namespace
