/*
 * Shows the splash when constructed and, in the destructor, waits until the half-second timer has
 * fired. The window outlives the object and stays up until DismissQuerySplash destroys it. So a
 * QuerySplash scoped around the printer query keeps even a fast answer on screen for half a
 * second.
 */
#include "sheet/query_splash.h"

#include "base/sync.h"
#include "sheet/splash_wnd.h"

namespace {
constexpr LONGLONG kMinimumShowing = -5'000'000;  // half a second from now, in 100 ns units
constexpr DWORD kLongestWaitMs = 1000;
}  // namespace

QuerySplash::QuerySplash(CWnd* page) {
  CSplashWnd::EnableSplashScreen(true);
  CSplashWnd::ShowSplashScreen(page);
  timer_ = CreateWaitableTimerW(nullptr, FALSE, kSplashTimerName);
  if (timer_ == nullptr) return;
  LARGE_INTEGER due{};
  due.QuadPart = kMinimumShowing;
  // If the timer cannot be set, it is closed here so that the destructor waits for nothing.
  if (!SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
    CloseHandle(timer_);
    timer_ = nullptr;
  }
}

QuerySplash::~QuerySplash() {
  if (timer_ == nullptr) return;
  WaitForSingleObject(timer_, kLongestWaitMs);
  CloseHandle(timer_);
}

void DismissQuerySplash() {
  if (CSplashWnd* splash = CSplashWnd::Current()) splash->DestroyWindow();
}
