/*
 * Tests the kit's controls under a visible popup parent made in SetUp and destroyed in TearDown:
 * caption drags, the flat button's drawing in each state, the bitmap button's caption placement,
 * the coloured static's colour handling and measuring, statics that delete themselves, and the
 * link's cursor, font and focus frame. Drawing checks read the recorded calls, filtered by window
 * and operation.
 */
#include <gtest/gtest.h>

#include "kit/button_ex.h"
#include "kit/caption_drag.h"
#include "kit/static_controls.h"
#include "kit/tests/kit_test_support.h"
#include "ui_test_support.h"

namespace {

class KitControlsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A borderless popup puts its client origin at its window position (30, 40), which the drag
    // test's screen point relies on.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"Dialog", WS_POPUP | WS_VISIBLE, 30, 40, 500, 300,
                                 nullptr, nullptr));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    UiTest::TearDown();
  }
  // The calls drawn on a window, by operation.
  static std::vector<winplat::ui::DrawCall> Drawn(HWND window, std::string_view operation) {
    std::vector<winplat::ui::DrawCall> calls;
    for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
      // Calls from every window are recorded; only those of the given window and kind are kept, in
      // the order they were recorded.
      if (call.window == window && call.operation == operation) calls.push_back(call);
    }
    return calls;
  }

  CWnd parent_;
};

TEST_F(KitControlsTest, CaptionDragStartsOnlyInsideTheBand) {
  const RECT band{0, 3, 500, 28};
  // No drag starts below the band (y 40) or above it (y 2), and nothing is sent.
  EXPECT_FALSE(StartCaptionDrag(parent_, band, POINT{10, 40}));
  EXPECT_FALSE(StartCaptionDrag(parent_, band, POINT{10, 2}));
  EXPECT_TRUE(driver().caption_drags().empty());
  // The band's top edge counts as inside, since PtInRect includes the top and left edges.
  EXPECT_TRUE(StartCaptionDrag(parent_, band, POINT{10, 3}));
  const std::vector<winplat::ui::CaptionDrag> drags = driver().caption_drags();
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].window, parent_.m_hWnd);
  // Client (10, 3) plus the parent's origin (30, 40) gives screen (40, 43).
  EXPECT_EQ(drags[0].screen.x, 40);
  EXPECT_EQ(drags[0].screen.y, 43);
}

TEST_F(KitControlsTest, FlatButtonDrawsItsBackgroundHoverFrameAndText) {
  CButtonEx button;
  ASSERT_TRUE(button.Create(u"BUTTON", u"Install", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 34),
                            &parent_, 1008));
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  button.SetButtonIcon(icon);
  struct Case {
    UINT state;
    bool hover;
    COLORREF background;
    bool focusFrame;
    COLORREF text;
    bool iconDrawnOnWindow;  // a disabled button greys its icon through a memory context instead
  };
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // The hovered case comes last, as nothing in the loop clears the hover flag again.
  const Case cases[] = {{0, false, RGB(224, 224, 222), false, RGB(59, 75, 94), true},
                        {ODS_FOCUS, false, RGB(219, 219, 219), true, RGB(59, 75, 94), true},
                        {ODS_DISABLED, false, RGB(224, 224, 222), false, grey, false},
                        {0, true, RGB(224, 224, 222), false, RGB(59, 75, 94), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hover " << c.hover);
    if (c.hover) {
      const std::size_t repaints = driver().invalidations().size();
      button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
      EXPECT_GT(driver().invalidations().size(), repaints) << "the first movement repaints the button";
    }
    EXPECT_EQ(button.IsHovered(), c.hover);
    // Cleared before each draw so the checks see only this case's calls.
    winplat::ui::clear_drawn_calls();
    {
      winplat::ui::RecordingDC dc(button.m_hWnd);
      // The item rectangle is the button's 100 x 24 client area, passed straight to DrawItem
      // rather than through a parent's WM_DRAWITEM.
      DRAWITEMSTRUCT draw{ODT_BUTTON, 1008, 0, ODA_DRAWENTIRE, c.state, button.m_hWnd, dc.handle(), {0, 0, 100, 24}, 0};
      button.DrawItem(&draw);
    }
    const auto fills = Drawn(button.m_hWnd, "FillSolidRect");
    ASSERT_FALSE(fills.empty());
    // The first fill is the background: the focused colour only with ODS_FOCUS.
    EXPECT_EQ(fills.front().color, c.background);
    EXPECT_EQ(Drawn(button.m_hWnd, "DrawFocusRect").size(), c.focusFrame ? 1u : 0u);
    const auto frames = Drawn(button.m_hWnd, "FrameRect");
    ASSERT_EQ(frames.size(), c.hover ? 1u : 0u);
    if (c.hover) {
      // The hover frame sits one pixel inside the 100 x 24 item.
      EXPECT_EQ(CRect(frames[0].rect), CRect(1, 1, 99, 23));
      EXPECT_EQ(frames[0].color, RGB(120, 155, 184));
    }
    const auto texts = Drawn(button.m_hWnd, "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Install");
    // The text starts at x 32, to the right of the icon's span from 6 to 22.
    EXPECT_EQ(texts[0].rect.left, 32);
    EXPECT_EQ(texts[0].color, c.text);
    const auto icons = Drawn(button.m_hWnd, "DrawIconEx");
    ASSERT_EQ(icons.size(), c.iconDrawnOnWindow ? 1u : 0u);
    if (c.iconDrawnOnWindow) {
      EXPECT_EQ(CRect(icons[0].rect), CRect(6, 0, 22, 16));
      EXPECT_EQ(icons[0].format, DI_NORMAL);
    }
  }
  button.DestroyWindow();
}

TEST_F(KitControlsTest, FlatButtonDrawsItsIconInColourOrGreyedWhenDisabled) {
  CButtonEx button;
  ASSERT_TRUE(button.Create(u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 34), &parent_,
                            1008));
  constexpr COLORREF kIconColour = RGB(200, 30, 40);
  HICON icon = kit_test::MakeIcon(16, kIconColour);
  button.SetButtonIcon(icon);
  const COLORREF face = RGB(224, 224, 222);
  struct Case {
    UINT state;
    COLORREF opaque;  // the icon's left half
  };
  for (const Case& c : {Case{0, kIconColour}, Case{ODS_DISABLED, GetSysColor(COLOR_GRAYTEXT)}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state);
    // A memory surface lets pixels be read back, including those of the greyed icon drawn through
    // a memory context.
    kit_test::MemorySurface surface(100, 24, RGB(1, 2, 3));
    DRAWITEMSTRUCT draw{ODT_BUTTON, 1008, 0, ODA_DRAWENTIRE, c.state, button.m_hWnd, surface.dc(), {0, 0, 100, 24}, 0};
    button.DrawItem(&draw);
    // The icon's square is (6, 0) to (22, 16): its left half opaque, its right half showing the face.
    for (const int y : {0, 8, 15}) {
      // Columns 6 to 13 are the icon's opaque half and columns 14 to 21 its transparent half.
      EXPECT_EQ(surface.At(6, y), c.opaque) << y;
      EXPECT_EQ(surface.At(13, y), c.opaque) << y;
      EXPECT_EQ(surface.At(14, y), face) << y;
      EXPECT_EQ(surface.At(21, y), face) << y;
    }
    // Just left of, right of and below the icon square the face colour shows.
    EXPECT_EQ(surface.At(5, 8), face);
    EXPECT_EQ(surface.At(22, 8), face);
    EXPECT_EQ(surface.At(6, 16), face);
  }
  button.DestroyWindow();
  DestroyIcon(icon);
}

TEST_F(KitControlsTest, BitmapButtonPutsAOneLineCaptionLowerThanTwoLines) {
  CBitmapButtonEx button;
  ASSERT_TRUE(button.Create(u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 104, 140), &parent_,
                            1031));
  const auto captionBox = [&](std::u16string_view caption) {
    button.SetCaption(caption);
    winplat::ui::clear_drawn_calls();
    {
      winplat::ui::RecordingDC dc(button.m_hWnd);
      DRAWITEMSTRUCT draw{ODT_BUTTON, 1031, 0, ODA_DRAWENTIRE, 0, button.m_hWnd, dc.handle(), {0, 0, 94, 130}, 0};
      button.DrawItem(&draw);
    }
    const auto texts = Drawn(button.m_hWnd, "DrawText");
    EXPECT_EQ(texts.size(), caption.empty() ? 0u : 1u);
    if (texts.empty()) return CRect();
    EXPECT_EQ(texts.back().color, RGB(255, 255, 255));
    return CRect(texts.back().rect);
  };
  // A one-line caption sits from 106 to 131; one that wraps to two lines is raised ten pixels to
  // 96 to 121, with the same span from 6 to 88.
  EXPECT_EQ(captionBox(u"Printer options"), CRect(6, 106, 88, 131));
  EXPECT_EQ(captionBox(u"Set the regional settings of the printer"), CRect(6, 96, 88, 121));
  EXPECT_EQ(captionBox(u""), CRect());
  button.DestroyWindow();
}

TEST_F(KitControlsTest, ColouredStaticAnswersTheReflectedColourMessageForTextStylesOnly) {
  CStatCtrlColor text;
  ASSERT_TRUE(text.Create(u"STATIC", u"Model:", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 50, 200, 70), &parent_, 1037));
  CStatCtrlColor icon;
  ASSERT_TRUE(icon.Create(u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(10, 80, 42, 112), &parent_, 1038));
  text.SetTextColour(RGB(9, 8, 7));
  HDC dc = GetDC(parent_.m_hWnd);
  // The message goes to the parent, which reflects it to the static's CtlColor.
  const auto brush = reinterpret_cast<HBRUSH>(
      parent_.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text.m_hWnd)));
  EXPECT_EQ(brush, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
  // SetTextColor returns the previous colour, which reads back the colour the static set.
  EXPECT_EQ(SetTextColor(dc, 0), RGB(9, 8, 7));
  LOGFONTW font{};
  GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  const auto iconBrush = reinterpret_cast<HBRUSH>(
      parent_.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(icon.m_hWnd)));
  // An icon static gets no hollow brush, since its type is not a text type.
  EXPECT_NE(iconBrush, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
  ReleaseDC(parent_.m_hWnd, dc);

  // Measured from the first line feed on: the visit line, not the welcome line before it.
  EXPECT_EQ(text.GetTextExtent(u"This wizard will install the printer.\nVisit").cx, text.GetTextExtent(u"\nVisit").cx);
  // Here the feed is at 5, so the long line after it is measured, and it is wider than "Visit"
  // alone.
  EXPECT_GT(text.GetTextExtent(u"Visit\nour web site for the latest version").cx, text.GetTextExtent(u"Visit").cx);
  text.DestroyWindow();
  icon.DestroyWindow();
}

// Statics made with new and flagged go with their windows (the leak check of the test program sees any left).
TEST_F(KitControlsTest, FlaggedStaticsDeleteThemselvesWithTheirWindows) {
  auto* text = new CStatCtrlColor;
  text->SetDeleteOnDestroy(true);
  ASSERT_TRUE(text->Create(u"STATIC", u"Model:", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent_, 1034));
  auto* link = new CStaticLink;
  link->SetDeleteOnDestroy(true);
  ASSERT_TRUE(link->Create(u"STATIC", u"More", WS_CHILD | WS_VISIBLE, CRect(0, 30, 50, 50), &parent_, 1044));
  const HWND textWindow = text->m_hWnd;
  const HWND linkWindow = link->m_hWnd;
  // Destroyed by handle, since the objects themselves are gone afterwards.
  DestroyWindow(textWindow);
  DestroyWindow(linkWindow);
  // No permanent object is mapped to either handle after destruction.
  EXPECT_EQ(CWnd::FromHandlePermanent(textWindow), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(linkWindow), nullptr);
}

TEST_F(KitControlsTest, LinkShowsTheHandOrWhileBusyTheWaitCursor) {
  CStaticLink link;
  ASSERT_TRUE(link.Create(u"STATIC", u"Web Link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 50, 100, 66), &parent_,
                          1021));
  link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  link.SetBusy(true);
  // Busy changes only the cursor choice, so the next query picks the wait cursor.
  link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));

  HDC dc = GetDC(parent_.m_hWnd);
  // The reflected colour handling creates and selects the underlined font.
  parent_.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(link.m_hWnd));
  LOGFONTW font{};
  GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
  EXPECT_TRUE(font.lfUnderline);
  ReleaseDC(parent_.m_hWnd, dc);

  // Focus in and out: the dotted frame drawn one pixel outside the text, on the parent, twice.
  winplat::ui::clear_drawn_calls();
  // Focus moves in and then back to the parent, giving one frame for each move.
  link.SetFocus();
  parent_.SetFocus();
  const auto frames = Drawn(parent_.m_hWnd, "DrawFocusRect");
  ASSERT_EQ(frames.size(), 2u);
  // The link at (10, 50) in the parent gives a frame one pixel further out, at (9, 49).
  EXPECT_EQ(frames[0].rect.left, 9);
  EXPECT_EQ(frames[0].rect.top, 49);
  link.DestroyWindow();
}

}  // namespace
