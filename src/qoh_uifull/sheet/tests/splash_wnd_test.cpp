// The splash window: one at a time, only when switched on and when its picture is there, centred on its
// owner, painted with its picture in full, gone with its window.

#include "sheet/splash_wnd.h"

#include <gtest/gtest.h>

#include "base/modules.h"
#include "ui/commdlg.h"
#include "ui_test_support.h"

namespace {

// The splash picture's size; the window takes exactly this size, and Paint copies all of it.
constexpr int kSplashWidth = 522;
constexpr int kSplashHeight = 291;

class SplashWndTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The owner spans x 100 to 700 and y 80 to 480, the numbers used in the centring checks.
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), u"sheet", WS_POPUP | WS_VISIBLE, 100, 80, 600, 400,
                                nullptr, nullptr));
  }
  void TearDown() override {
    // Current() and the enable switch are static state, so both are cleared here, or the next test
    // would find the window or the switch left over.
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->DestroyWindow();
    CSplashWnd::EnableSplashScreen(false);
    owner_.DestroyWindow();
    UiTest::TearDown();
  }
  CWnd owner_;
};

TEST_F(SplashWndTest, SwitchedOffShowsNothing) {
  CSplashWnd::EnableSplashScreen(false);
  CSplashWnd::ShowSplashScreen(&owner_);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashWndTest, OneWindowCentredOnItsOwnerPaintedWithItsPicture) {
  CSplashWnd::EnableSplashScreen(true);
  CSplashWnd::ShowSplashScreen(&owner_);
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr);
  CSplashWnd::ShowSplashScreen(&owner_);
  EXPECT_EQ(CSplashWnd::Current(), splash) << "a second request shows no second window";

  EXPECT_EQ(GetWindow(splash->m_hWnd, GW_OWNER), owner_.m_hWnd);
  EXPECT_TRUE(splash->IsWindowVisible());
  EXPECT_EQ(splash->GetStyle() & (WS_POPUP | WS_CAPTION | WS_BORDER), static_cast<DWORD>(WS_POPUP));
  RECT rect{};
  splash->GetWindowRect(&rect);
  EXPECT_EQ(rect.right - rect.left, kSplashWidth);
  EXPECT_EQ(rect.bottom - rect.top, kSplashHeight);
  // Centred on the owner: (100 + 700) / 2 - 522 / 2 = 400 - 261 = 139, and (80 + 480) / 2 - 291 /
  // 2 = 280 - 145 = 135.
  EXPECT_EQ(rect.left, (100 + 700) / 2 - kSplashWidth / 2);
  EXPECT_EQ(rect.top, (80 + 480) / 2 - kSplashHeight / 2);

  winplat::ui::DialogSession(splash->m_hWnd).paint();

  bool painted = false;
  for (const auto& call : winplat::ui::drawn_calls()) {
    // Only BitBlt calls made on the splash window count; the owner's drawing is skipped.
    if (call.window != splash->m_hWnd || call.operation != "BitBlt") continue;
    painted = true;
    EXPECT_EQ(call.rect.left, 0);
    EXPECT_EQ(call.rect.top, 0);
    EXPECT_EQ(call.rect.right, kSplashWidth);
    EXPECT_EQ(call.rect.bottom, kSplashHeight);
    EXPECT_EQ(call.rop, static_cast<DWORD>(SRCCOPY));
  }
  EXPECT_TRUE(painted);

  splash->DestroyWindow();  // the object deletes itself
  // Destroying the window also clears Current(), which is what lets the next request make a new
  // one.
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  CSplashWnd::ShowSplashScreen(&owner_);
  EXPECT_NE(CSplashWnd::Current(), nullptr) << "a later request shows it again";
}

TEST_F(SplashWndTest, WithoutItsPictureNoWindow) {
  CSplashWnd::EnableSplashScreen(true);
  // Resources of a module that holds no splash picture.
  HMODULE platform = nullptr;
  // Takes the module that holds ShellExecuteW, without adding a reference, so nothing has to be
  // freed.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&ShellExecuteW), &platform));
  // The splash looks for its picture in this module, finds none, and so creates no window.
  AfxSetResourceHandle(platform);
  CSplashWnd::ShowSplashScreen(&owner_);
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

}  // namespace
