/*
 * Tracks the single splash window in a file-level pointer. ShowSplashScreen creates one only while
 * enabled and none is shown, and the destructor clears the pointer. PostNcDestroy deletes the
 * object once its window is gone, so DestroyWindow alone ends both.
 */
#include "sheet/splash_wnd.h"

#include "base/resources.h"
#include "sheet/splash_wnd_ids.h"

namespace {

bool g_splashEnabled = false;
CSplashWnd* g_splashWindow = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSplashWnd::~CSplashWnd() {
  if (g_splashWindow == this) g_splashWindow = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool enable) { g_splashEnabled = enable; }

CSplashWnd* CSplashWnd::Current() { return g_splashWindow; }

void CSplashWnd::ShowSplashScreen(CWnd* parent) {
  if (!g_splashEnabled || g_splashWindow != nullptr) return;
  auto* splash = new CSplashWnd;
  if (!splash->Create(parent)) {
    delete splash;
    return;
  }
  // The pointer is set only after Create succeeded, so Current never returns a splash without a
  // window.
  g_splashWindow = splash;
  splash->UpdateWindow();
}

BOOL CSplashWnd::Create(CWnd* parent) {
  if (!splashBitmap_.LoadBitmap(IDB_SPLASH)) return FALSE;
  BITMAP size{};
  splashBitmap_.GetBitmap(&size);
  // The class gets no background brush; OnPaint covers the whole window with the bitmap, whose
  // size the window takes.
  LPCWSTR windowClass = AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW));
  if (!CreateEx(0, windowClass, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, size.bmWidth, size.bmHeight,
                parent ? parent->GetSafeHwnd() : nullptr, nullptr)) {
    return FALSE;
  }
  CenterWindow();
  return TRUE;
}

void CSplashWnd::OnPaint() {
  CPaintDC dc(this);
  CDC memory;
  if (!memory.CreateCompatibleDC(&dc)) return;
  BITMAP size{};
  splashBitmap_.GetBitmap(&size);
  CBitmap* old = memory.SelectObject(&splashBitmap_);
  dc.BitBlt(0, 0, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

void CSplashWnd::PostNcDestroy() { delete this; }
