// Window device contexts (GetDC, ReleaseDC) and the desktop window they may belong to. The context is the
// graphics engine's window context, which records what is drawn on it; like every new context on Windows it
// starts with the system font.

#include "gdi/dc/window_records.h"
#include "gdi/wingdi.h"
#include "ui/winuser.h"

namespace {

// The desktop has no window of the kit's tree; its handle lies below every window's.
const HWND kDesktop = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x10008));

}  // namespace

HWND WINAPI GetDesktopWindow() { return kDesktop; }

HDC WINAPI GetDC(HWND hWnd) {
  if (hWnd && hWnd != kDesktop && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The screen's context (no window given) records as the desktop's.
  const HDC dc = winplat::gdi::create_window_dc(hWnd ? hWnd : kDesktop);
  if (dc) SelectObject(dc, GetStockObject(SYSTEM_FONT));
  return dc;
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
  // Only window contexts are released; a memory or printer context is the caller's to delete.
  return winplat::gdi::is_recording_dc(hDC) && DeleteDC(hDC) ? 1 : 0;
}
