// The z-order of windows: SetWindowPos restacks siblings and windows that are no child; GW_HWNDNEXT, Tab and
// hit tests follow it. A press on a caption begins a recorded move of the window.

#include <string>
#include <utility>
#include <vector>

#include "ui/tests/ui_test_support.h"

namespace {

struct MouseMessage {
  HWND window;
  UINT message;
  POINT client;
};
std::vector<MouseMessage> mouse_log;

// A window that hears the mouse; a press in its top 28 pixels moves it, as a caption would.
LRESULT CALLBACK mouse_probe_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      mouse_log.push_back({window, message, at});
      if (message == WM_LBUTTONDOWN && at.y < 28 && !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
        POINT screen = at;
        ClientToScreen(window, &screen);
        SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

class ZOrderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WNDCLASSW probe{};
    probe.lpfnWndProc = mouse_probe_proc;
    probe.lpszClassName = u"ZOrderProbe";
    ASSERT_NE(RegisterClassW(&probe), 0);
    mouse_log.clear();
  }
  void TearDown() override {
    for (HWND window : windows_) DestroyWindow(window);
    UnregisterClassW(u"ZOrderProbe", nullptr);
    UiTest::TearDown();
  }
  HWND popup(RECT rect, DWORD ex_style = 0) {
    HWND window = CreateWindowExW(ex_style, u"ZOrderProbe", u"", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    windows_.push_back(window);
    return window;
  }
  static HWND child(HWND parent, const char16_t* class_name, DWORD style, RECT rect, int id) {
    return CreateWindowExW(0, class_name, u"", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(id),
                           nullptr, nullptr);
  }
  static std::vector<HWND> siblings(HWND parent) {
    std::vector<HWND> order;
    for (HWND at = GetWindow(parent, GW_CHILD); at; at = GetWindow(at, GW_HWNDNEXT)) order.push_back(at);
    return order;
  }
  std::vector<HWND> windows_;
};

TEST_F(ZOrderTest, SiblingsRestackAndTabAndHitTestsFollow) {
  HWND parent = popup({100, 100, 300, 300});
  std::vector<HWND> made;
  for (int id = 1; id <= 4; ++id) made.push_back(child(parent, u"Button", WS_TABSTOP, {10, 10, 60, 40}, id));
  const HWND a = made[0], b = made[1], c = made[2], d = made[3];
  ASSERT_EQ(siblings(parent), made) << "made in creation order, the first on top";
  struct Step {
    const char* what;
    HWND window;
    HWND insert_after;
    std::vector<HWND> order;
  };
  const std::vector<Step> steps = {
      {"c to the top", c, HWND_TOP, {c, a, b, d}},
      {"c to the bottom", c, HWND_BOTTOM, {a, b, d, c}},
      {"a after c", a, c, {b, d, c, a}},
      {"d after b, where it is", d, b, {b, d, c, a}},
      {"a after itself", a, a, {b, d, c, a}},
      {"a topmost: a child's top", a, HWND_TOPMOST, {a, b, d, c}},
      {"c not topmost: a child's top", c, HWND_NOTOPMOST, {c, a, b, d}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_TRUE(SetWindowPos(step.window, step.insert_after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(siblings(parent), step.order);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{20, 20}), step.order[0]);
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), step.order[0]);
    EXPECT_EQ(GetNextDlgTabItem(parent, step.order[0], FALSE), step.order[1]);
    EXPECT_EQ(GetNextDlgTabItem(parent, step.order[0], TRUE), step.order[3]);
  }
  // SWP_NOZORDER moves without restacking; a window that is no sibling is refused and changes nothing.
  EXPECT_TRUE(SetWindowPos(d, HWND_TOP, 70, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(siblings(parent), (std::vector<HWND>{c, a, b, d}));
  EXPECT_EQ(ChildWindowFromPoint(parent, POINT{80, 20}), d);
  HWND stranger = popup({0, 0, 5, 5});
  SetLastError(0);
  EXPECT_FALSE(SetWindowPos(b, stranger, 1, 1, 0, 0, SWP_NOSIZE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(siblings(parent), (std::vector<HWND>{c, a, b, d}));
  RECT rect{};
  GetWindowRect(b, &rect);
  EXPECT_EQ(rect.left, 110) << "not moved";
}

TEST_F(ZOrderTest, HitTestsPassHiddenDisabledAndTransparentWindows) {
  HWND parent = popup({100, 100, 300, 300});
  HWND label = child(parent, u"Static", SS_LEFT, {10, 10, 60, 40}, 1);
  HWND hidden = child(parent, u"Button", 0, {10, 10, 60, 40}, 2);
  HWND disabled = child(parent, u"Button", WS_DISABLED, {10, 10, 60, 40}, 3);
  HWND button = child(parent, u"Button", 0, {10, 10, 60, 40}, 4);
  ShowWindow(hidden, SW_HIDE);
  struct Case {
    const char* what;
    POINT client;
    HWND child_there;   // ChildWindowFromPoint: any child, hidden and disabled too
    HWND mouse_there;   // WindowFromPoint
  };
  for (const Case& c : {Case{"stacked", {20, 20}, label, button}, Case{"no child", {150, 150}, parent, parent},
                        Case{"right edge is outside", {60, 20}, parent, parent},
                        Case{"outside", {250, 20}, nullptr, nullptr}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChildWindowFromPoint(parent, c.client), c.child_there);
    EXPECT_EQ(WindowFromPoint(POINT{100 + c.client.x, 100 + c.client.y}), c.mouse_there);
  }
  // A static that asks for clicks takes the mouse.
  SetWindowLongW(label, GWL_STYLE, GetWindowLongW(label, GWL_STYLE) | SS_NOTIFY);
  EXPECT_EQ(WindowFromPoint(POINT{120, 120}), label);
  EnableWindow(label, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{120, 120}), button) << "a disabled window takes no mouse";
  EXPECT_EQ(ChildWindowFromPoint(parent, POINT{20, 20}), label);
  EnableWindow(disabled, TRUE);
  EXPECT_EQ(WindowFromPoint(POINT{120, 120}), disabled);
}

TEST_F(ZOrderTest, WindowsThatAreNoChildStackWithTopmostOnesAbove) {
  const RECT area{400, 400, 500, 500};
  const POINT inside{450, 450};
  HWND x = popup(area);
  HWND y = popup(area);
  EXPECT_EQ(WindowFromPoint(inside), y) << "the newest on top";
  struct Step {
    const char* what;
    HWND window;
    HWND insert_after;
    HWND on_top;
    bool x_topmost;
  };
  const std::vector<Step> steps = {
      {"x to the top", x, HWND_TOP, x, false},
      {"x to the bottom", x, HWND_BOTTOM, y, false},
      {"x after y", x, y, y, false},
      {"x topmost", x, HWND_TOPMOST, x, true},
      {"y to the top stays below a topmost window", y, HWND_TOP, x, true},
      {"x no longer topmost comes over the others", x, HWND_NOTOPMOST, x, false},
      {"y over x", y, HWND_TOP, y, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_TRUE(SetWindowPos(step.window, step.insert_after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(WindowFromPoint(inside), step.on_top);
    EXPECT_EQ((GetWindowLongW(x, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, step.x_topmost);
  }
  // A topmost window made later comes over all; a plain one made later stays below it.
  HWND pinned = popup(area, WS_EX_TOPMOST);
  HWND z = popup(area);
  EXPECT_EQ(WindowFromPoint(inside), pinned);
  DestroyWindow(pinned);
  EXPECT_EQ(WindowFromPoint(inside), z);
  ShowWindow(z, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(inside), y);
}

TEST_F(ZOrderTest, APressOnTheCaptionBeginsARecordedMoveThatTakesTheRelease) {
  HWND window = popup({600, 100, 800, 300});
  HWND control = child(window, u"ZOrderProbe", 0, {10, 50, 80, 80}, 7);
  winplat::ui::DialogSession session(window);
  struct Case {
    const char* what;
    POINT at;            // in the window's client area
    HWND heard_by;       // the window that hears the press
    POINT heard_at;      // in its client area
    bool drag;
  };
  for (const Case& c : {Case{"caption", {50, 10}, window, {50, 10}, true},
                        Case{"body", {100, 100}, window, {100, 100}, false},
                        Case{"control", {20, 60}, control, {10, 10}, false}}) {
    SCOPED_TRACE(c.what);
    mouse_log.clear();
    driver().reset();
    session.press_mouse(c.at);
    ASSERT_FALSE(mouse_log.empty());
    EXPECT_EQ(mouse_log[0].window, c.heard_by);
    EXPECT_EQ(mouse_log[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(std::make_pair(mouse_log[0].client.x, mouse_log[0].client.y), std::make_pair(c.heard_at.x, c.heard_at.y));
    EXPECT_EQ(mouse_log.size(), c.drag ? 1u : 2u) << "a move takes the release";
    const auto drags = driver().caption_drags();
    ASSERT_EQ(drags.size(), c.drag ? 1u : 0u);
    if (c.drag) {
      EXPECT_EQ(drags[0].window, window);
      EXPECT_EQ(std::make_pair(drags[0].screen.x, drags[0].screen.y), std::make_pair(LONG{650}, LONG{110}));
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(std::make_pair(cursor.x, cursor.y), std::make_pair(600 + c.at.x, 100 + c.at.y));
  }
  // Only a press on the caption moves the window.
  driver().reset();
  SendMessageW(window, WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(650, 150));
  EXPECT_TRUE(driver().caption_drags().empty());
}

}  // namespace
