/*
 * Tests the balloon tool tip. DrawBalloonFrame is checked for a one-pixel outline around a yellow
 * fill. LayoutBalloonText is checked for where it puts line breaks and how it sizes the balloon.
 * CRegSetToolTip is checked for its placement beside a control, showing, hiding and painting. The
 * fixture keeps a memory context with a 13-pixel medium Tahoma selected, so the test's Extent
 * measures text the same way the layout does when given that context.
 */
#include "kit/tool_tip.h"

#include <gtest/gtest.h>

#include "kit/kit_fonts.h"
#include "ui_test_support.h"

namespace {

constexpr COLORREF kInside = RGB(255, 255, 126);
constexpr COLORREF kOutline = RGB(132, 132, 96);

class ToolTipTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dc_ = CreateCompatibleDC(nullptr);
    font_ = MakeTahoma(13, FW_MEDIUM, DEFAULT_CHARSET);
    previous_ = SelectObject(dc_, font_);
  }
  void TearDown() override {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
    DeleteDC(dc_);
    UiTest::TearDown();
  }
  SIZE Extent(std::u16string_view text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size;
  }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST_F(ToolTipTest, TheBalloonFrameIsYellowWithAnOutline) {
  CBitmapEx background;
  DrawBalloonFrame(background, 7, 5);
  ASSERT_EQ(background.GetWidth(), 7);
  ASSERT_EQ(background.GetHeight(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const bool edge = x == 0 || x == 6 || y == 0 || y == 4;
      EXPECT_EQ(background.GetPixel(x, y), edge ? kOutline : kInside) << x << "," << y;
    }
  }
}

TEST_F(ToolTipTest, WideTextsBreakAtTheirLastBlankWithinTheProportionThatFits) {
  // Balloon heights are counted in half lines of this height. One line takes 3 half lines, which
  // is lineHeight*3/2.
  const int lineHeight = Extent(u"a").cy;
  struct Case {
    std::u16string text;
    int widthNumerator;  // the balloon's width as this share of the text's width
    int widthDenominator;
    std::u16string laidOut;
    int halfLines;
  };
  const std::vector<Case> cases = {
      {u"Save the files.", 2, 1, u"Save the files.", 3},
      {u"aaaa bbbb cccc dddd", 12, 19, u"aaaa bbbb\ncccc dddd", 5},
      {u"aaaa bbbb cccc dddd eeee ffff", 8, 29, u"aaaa\nbbbb\ncccc dddd eeee ffff", 7},
      // Without a blank: the last four characters go when that brings the text within the proportion.
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 24, 26, u"ABCDEFGHIJKLMNOPQRSTUV", 5},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 13, 26, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    // The width is a share of the text's own width. For example, 24/26 of the alphabet's width
    // holds about 24 letters, and dropping the last four leaves 22, which fits. At 13/26, 22
    // letters still do not fit, so the text stays whole.
    const int width = Extent(c.text).cx * c.widthNumerator / c.widthDenominator;
    const BalloonLayout layout = LayoutBalloonText(c.text, dc_, width);
    EXPECT_EQ(utf8(layout.text), utf8(c.laidOut));
    EXPECT_EQ(layout.size.cy, lineHeight * c.halfLines / 2);
    int longest = 0;
    std::size_t start = 0;
    // The bound is <= rather than < so that the last segment is measured even when empty. After
    // it, start passes the size and the loop ends.
    while (start <= layout.text.size()) {
      const std::size_t end = std::min(layout.text.find(u'\n', start), layout.text.size());
      longest = std::max(longest, static_cast<int>(Extent(std::u16string_view(layout.text).substr(start, end - start)).cx));
      start = end + 1;
    }
    // The balloon is as wide as the larger of the given width and its longest line, plus 10.
    EXPECT_EQ(layout.size.cx, std::max(width, longest) + 10);
  }
}

TEST_F(ToolTipTest, ATextOfItsOwnLinesKeepsThemAndTheBalloonHoldsThemAll) {
  const int lineHeight = Extent(u"a").cy;
  struct Case {
    std::u16string text;
    int lines;
  } cases[] = {
      {u"E (34 x 44 in)\nD (22 x 34 in)\nC (17 x 22 in)\nB (11 x 17 in)\n", 4},
      {u"(42\" (42 x 60 in)\n(30\" (30 x 42 in)\n(21\" (21 x 30 in)\n(15\" (15 x 21 in)\n(E+ (36 x 48 in)\n"
       u"(D+ (24 x 36 in)\n(C+ (18 x 24 in)\n(B+ (12 x 18 in)\n(A+ (9 x 12 in)\n",
       9},
      {u"two lines\nwithout a closing line feed", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    int longest = 0;
    // Here the bound is <, so a closing line feed adds no empty line. The first text counts 4
    // lines.
    for (std::size_t start = 0; start < c.text.size();) {
      const std::size_t end = std::min(c.text.find(u'\n', start), c.text.size());
      longest = std::max(longest, static_cast<int>(Extent(std::u16string_view(c.text).substr(start, end - start)).cx));
      start = end + 1;
    }
    // Neither a width wider than every line nor one half the longest adds a break to a text that
    // already has its own lines.
    for (const int width : {longest + 20, longest / 2}) {
      const BalloonLayout layout = LayoutBalloonText(c.text, dc_, width);
      EXPECT_EQ(utf8(layout.text), utf8(c.text)) << "no breaks put in";
      // Four lines take 2*4+1 = 9 half lines, which is lineHeight*9/2.
      EXPECT_EQ(layout.size.cy, lineHeight * (2 * c.lines + 1) / 2);
      EXPECT_EQ(layout.size.cx, std::max(width, longest) + 10);
    }
  }
}

TEST_F(ToolTipTest, TheBalloonStandsLeftOfItsTargetCentredOnItsTopEdgeAndHidden) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                              nullptr));
  CWnd control;
  ASSERT_TRUE(control.Create(AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, CRect(400, 120, 480, 140), &parent,
                             1008));
  CRegSetToolTip balloon;
  // The balloon is created for the control with its text and must start hidden.
  ASSERT_TRUE(balloon.Create(&control, u"Save the driver files to a folder of your choice."));
  CRect placed;
  balloon.GetWindowRect(placed);
  parent.ScreenToClient(placed);
  // The balloon's right edge meets the control's left edge at 400, and its vertical middle sits on
  // the control's top edge at 120.
  EXPECT_EQ(placed.right, 400);
  EXPECT_EQ(placed.top, 120 - placed.Height() / 2);
  EXPECT_GT(placed.Width(), 10);
  EXPECT_FALSE(balloon.IsWindowVisible());
  EXPECT_FALSE(balloon.IsShown());

  balloon.ShowBalloon();
  EXPECT_TRUE(balloon.IsWindowVisible());
  EXPECT_TRUE(balloon.IsShown());
  winplat::ui::clear_drawn_calls();
  // Painting is triggered directly so the draw calls can be recorded. The text must start at (10,
  // 5) inside the balloon, in the outline colour.
  balloon.SendMessage(WM_PAINT);
  bool textDrawn = false;
  for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
    if (call.operation == "DrawText" && call.window == balloon.m_hWnd) {
      textDrawn = true;
      EXPECT_EQ(call.rect.left, 10);
      EXPECT_EQ(call.rect.top, 5);
      EXPECT_EQ(call.color, kOutline);
    }
  }
  EXPECT_TRUE(textDrawn);
  balloon.HideBalloon();
  EXPECT_FALSE(balloon.IsWindowVisible());
  balloon.DestroyWindow();
  control.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
