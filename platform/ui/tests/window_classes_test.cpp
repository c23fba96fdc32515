// Window classes of the program's own, and windows the framework creates for its objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/afxwin.h"
#include "ui_test_support.h"

namespace {

std::vector<std::string> splash_events;

class WindowClassesTest : public UiTest {};

// A splash-like window of the program's own class: created by the framework, it paints and times out.
class CSplash : public CWnd {
 public:
  BOOL Show() {
    return CreateEx(0, AfxRegisterWndClass(0), u"Splash", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
  }

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    splash_events.push_back("timer " + std::to_string(id));
    DestroyWindow();
  }
  afx_msg void OnDestroy() {
    splash_events.push_back("destroy");
    CWnd::OnDestroy();
  }
  void PostNcDestroy() { splash_events.push_back("gone"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSplash, CWnd)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

LRESULT CALLBACK counting_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    splash_events.push_back("WM_CREATE " + std::to_string(reinterpret_cast<ULONG_PTR>(create->lpCreateParams)));
    return create->lpCreateParams ? 0 : -1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST_F(WindowClassesTest, ProgramWindowClassesAndFrameworkCreatedWindows) {
  splash_events.clear();
  CSplash splash;
  ASSERT_TRUE(splash.Show());
  EXPECT_EQ(utf8(std::u16string(AfxRegisterWndClass(0))).rfind("Afx:", 0), 0u) << "registered once, same name";
  EXPECT_TRUE(IsWindowVisible(splash.m_hWnd));
  SendMessageW(splash.m_hWnd, WM_TIMER, 3, 0);
  EXPECT_EQ(splash.m_hWnd, nullptr);
  const std::vector<std::string> expected = {"timer 3", "destroy", "gone"};
  EXPECT_EQ(splash_events, expected);

  splash_events.clear();
  WNDCLASSW own{};
  own.lpfnWndProc = counting_proc;
  own.lpszClassName = u"DemoCounter";
  const ATOM atom = RegisterClassW(&own);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassW(&own), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  const HWND made = CreateWindowExW(0, u"democounter", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    reinterpret_cast<LPVOID>(5));
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(CreateWindowExW(0, MAKEINTRESOURCEW(atom), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr)
      << "WM_CREATE answered -1";
  DestroyWindow(made);
  EXPECT_TRUE(UnregisterClassW(u"DemoCounter", nullptr));
  const std::vector<std::string> expected_own = {"WM_CREATE 5", "WM_CREATE 0"};
  EXPECT_EQ(splash_events, expected_own);
}

}  // namespace
