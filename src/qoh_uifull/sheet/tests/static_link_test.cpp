// The hyperlink control on a framework window: what it opens through the shell (its link, else the string
// of its id, else its text), its colours and underlined font, its cursor, keys and focus rectangle.

#include "sheet/static_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/resources.h"
#include "ui_test_support.h"

namespace {

constexpr int kStringId = 3058;  // an id that has a string in the module ("mm"), which names nothing openable
// The module has no string for this id, as the first test asserts, so Navigate passes from the
// link straight to the text.
constexpr int kNoStringId = 3999;

class StaticLinkTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"links", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200,
                                 nullptr, nullptr));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    UiTest::TearDown();
  }

  // A link control of `style` at (10, 20) on the parent window.
  void Place(CStaticLink& link, int id, const char16_t* text, DWORD style = SS_LEFT) {
    // Without SS_NOTIFY a static control is transparent to hit-testing, so it would get no clicks
    // or cursor queries.
    ASSERT_TRUE(link.Create(u"STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOTIFY | style, CRect(10, 20, 210, 40), &parent_,
                            static_cast<UINT>(id)));
  }

  // Each file in the order the control tried it; every recorded shell call must be an "open"
  // through ShellExecuteW.
  std::vector<std::u16string> Opened() const {
    std::vector<std::u16string> files;
    for (const auto& call : driver().shell_calls()) {
      EXPECT_EQ(call.call, "ShellExecuteW");
      EXPECT_EQ(call.operation, u"open");
      files.push_back(call.file);
    }
    return files;
  }

  CWnd parent_;
};

// Navigate tries the candidates in turn and stops at the first one the shell opens. On success it
// returns 1, switches to the visited colour and invalidates itself. When every candidate fails it
// beeps once with 0 and returns 0. In the second case "mm" does not open, so the text is tried
// next.
TEST_F(StaticLinkTest, NavigateOpensTheLinkElseItsIdsStringElseItsText) {
  WCHAR idString[16] = {};
  ASSERT_GT(LoadStringW(AfxGetResourceHandle(), kStringId, idString, 16), 0);
  ASSERT_EQ(LoadStringW(AfxGetResourceHandle(), kNoStringId, idString, 16), 0);
  const struct {
    const char* what;
    const char16_t* link;
    int id;
    const char16_t* text;
    std::vector<std::u16string> opened;
    int result;
  } cases[] = {
      {"its link", u"http://printer.example/support", kNoStringId, u"Support",
       {u"http://printer.example/support"}, 1},
      {"the string of its id, then its text", nullptr, kStringId, u"http://printer.example/driver",
       {u"mm", u"http://printer.example/driver"}, 1},
      {"a link naming nothing, then its text", u"C:\\missing.txt", kNoStringId, u"http://printer.example/",
       {u"C:\\missing.txt", u"http://printer.example/"}, 1},
      {"nothing openable", nullptr, kNoStringId, u"Printer Driver - Support", {u"Printer Driver - Support"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the recorded shell calls, beeps and invalidations so that each case sees only its
    // own.
    driver().reset();
    CStaticLink link(c.link);
    Place(link, c.id, c.text);
    EXPECT_EQ(link.Navigate(), c.result);
    EXPECT_EQ(Opened(), c.opened);
    EXPECT_EQ(link.TextColour(), c.result ? kVisitedLinkColour : kLinkColour);
    EXPECT_EQ(driver().beeps(), c.result ? std::vector<UINT>{} : std::vector<UINT>{0});
    bool repainted = false;
    for (const auto& invalidation : driver().invalidations()) repainted |= invalidation.window == link.m_hWnd;
    EXPECT_EQ(repainted, c.result == 1);
    link.DestroyWindow();
  }
}

// DLGC_WANTCHARS makes the dialog manager pass typed characters to the control. Only a space and a
// left-button release navigate, so 'x' opens nothing and the two triggers open twice.
TEST_F(StaticLinkTest, ReleaseOfTheButtonAndABlankNavigateOtherKeysDoNot) {
  CStaticLink link(u"http://printer.example/support");
  Place(link, kNoStringId, u"Support");
  EXPECT_EQ(link.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTCHARS));
  link.SendMessage(WM_CHAR, u'x');
  EXPECT_TRUE(Opened().empty());
  link.SendMessage(WM_CHAR, u' ');
  link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Opened().size(), 2u);
}

// For text styles the parent's WM_CTLCOLORSTATIC answer is the null brush, so the text sits on the
// parent's background, and an underlined font is selected into the DC. SS_ICON keeps the default
// brush and the DC's font.
TEST_F(StaticLinkTest, TextStylesAreDrawnUnderlinedInTheLinksColourOthersAreLeftAlone) {
  const struct {
    DWORD style;
    bool drawnAsLink;
  } cases[] = {{SS_LEFT, true}, {SS_CENTER, true}, {SS_RIGHT, true}, {SS_ICON, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    CStaticLink link(u"http://printer.example/");
    Place(link, kNoStringId, u"Support", c.style);
    const HDC dc = GetDC(link.m_hWnd);
    const HGDIOBJ fontBefore = GetCurrentObject(dc, OBJ_FONT);
    const auto brush = parent_.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(link.m_hWnd));
    if (c.drawnAsLink) {
      EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
      LOGFONTW font{};
      ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font), static_cast<int>(sizeof font));
      EXPECT_EQ(font.lfUnderline, 1);
    } else {
      EXPECT_NE(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
      EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), fontBefore);
    }
    ReleaseDC(link.m_hWnd, dc);
    link.DestroyWindow();
  }
}

TEST_F(StaticLinkTest, TheHandCursorIsShownOverTheLink) {
  CStaticLink link(u"http://printer.example/");
  Place(link, kNoStringId, u"Support");
  // HTCLIENT with WM_MOUSEMOVE is how the system asks for a cursor. A nonzero return means the
  // control set the cursor itself.
  EXPECT_TRUE(link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

// The focus rectangle is drawn with XOR on the parent when the link gains the focus and again, in the same
// place, when it loses it.
TEST_F(StaticLinkTest, TheFocusRectangleFollowsTheFocus) {
  CStaticLink left(u"http://printer.example/");
  Place(left, 3519, u"Support");
  CStaticLink centred(u"http://printer.example/");
  ASSERT_TRUE(centred.Create(u"STATIC", u"Printer", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTER,
                             CRect(10, 60, 210, 80), &parent_, 3520));
  // The text as the control's font measures it.
  RECT text{};
  {
    // The text is measured with the control's own font so that the expected rectangle matches what
    // the control draws.
    CClientDC dc(&left);
    if (const auto font = reinterpret_cast<HGDIOBJ>(left.SendMessage(WM_GETFONT))) SelectObject(dc.m_hDC, font);
    DrawTextW(dc.m_hDC, u"Support", 7, &text, DT_CALCRECT);
  }
  ASSERT_GT(text.right, 0);
  winplat::ui::clear_drawn_calls();
  // Three focus moves give four XOR draws: left on gain, left on loss, centred on gain, centred on
  // loss. Each pair falls in the same place, so the second draw erases the first.
  left.SetFocus();
  centred.SetFocus();
  parent_.SetFocus();
  std::vector<RECT> drawn;
  for (const auto& call : winplat::ui::drawn_calls()) {
    if (call.operation != "DrawFocusRect") continue;
    EXPECT_EQ(call.window, parent_.m_hWnd);
    drawn.push_back(call.rect);
  }
  // Left-aligned text gets a rectangle around the text only: the control's origin (10, 20) widened
  // by one pixel on each side.
  const RECT leftRect{9, 19, 10 + text.right + 1, 20 + text.bottom + 1};  // the text plus one pixel
  // Centred text gets the whole control, 10..210 by 60..80, grown by one pixel on each side.
  const RECT centredRect{9, 59, 211, 81};                                // the control plus one pixel
  ASSERT_EQ(drawn.size(), 4u);
  for (int i : {0, 1}) {
    EXPECT_EQ(drawn[i].left, leftRect.left);
    EXPECT_EQ(drawn[i].top, leftRect.top);
    EXPECT_EQ(drawn[i].right, leftRect.right);
    EXPECT_EQ(drawn[i].bottom, leftRect.bottom);
  }
  for (int i : {2, 3}) {
    EXPECT_EQ(drawn[i].left, centredRect.left);
    EXPECT_EQ(drawn[i].top, centredRect.top);
    EXPECT_EQ(drawn[i].right, centredRect.right);
    EXPECT_EQ(drawn[i].bottom, centredRect.bottom);
  }
}

TEST_F(StaticLinkTest, ASelfDeletingLinkGoesWithItsWindow) {
  // Passing TRUE hands the object's deletion to its window, so the test never deletes it.
  auto* link = new CStaticLink(u"http://printer.example/", TRUE);
  Place(*link, kNoStringId, u"Support");
  link->DestroyWindow();  // the sanitizer sees a leak or a double deletion
}

}  // namespace
