// Where windows are: moving and sizing them (a window whose size or frame changes is asked for its client
// area), their place in the z-order, and their placements with the minimized and maximized states.

#include "base/winplat.h"
#include "ui/window_tree.h"

using namespace winplat::ui;

namespace {

RECT moved_rect(const Window& window, int x, int y, int width, int height, UINT flags) {
  RECT rect = window.rect;
  if (!(flags & SWP_NOMOVE)) rect = {x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
  if (!(flags & SWP_NOSIZE)) rect = {rect.left, rect.top, rect.left + width, rect.top + height};
  return rect;
}

// Puts a window at `rect` (in its parent's client area or on the screen). WM_MOVE and WM_SIZE follow
// a change, or every move when `always_notify` asks for them as MoveWindow does.
void reposition(HWND handle, Window& window, RECT rect, UINT flags, bool always_notify) {
  const RECT old = window.rect;
  const bool moved = rect.left != old.left || rect.top != old.top;
  const bool resized = rect.right - rect.left != old.right - old.left || rect.bottom - rect.top != old.bottom - old.top;
  if (resized || (flags & SWP_FRAMECHANGED)) {
    WINDOWPOS position{handle, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags};
    NCCALCSIZE_PARAMS sizes{{rect, old, old}, &position};
    SendMessageW(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&sizes));
  }
  window.rect = rect;
  if (moved || always_notify) SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  if (resized || always_notify) {
    SendMessageW(handle, WM_SIZE, 0, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
  }
}

}  // namespace

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  const auto window = window_or_error(hWnd);
  if (!window) return FALSE;
  reposition(hWnd, *window, {X, Y, X + nWidth, Y + nHeight}, SWP_NOZORDER | SWP_NOACTIVATE, true);
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  const auto window = window_or_error(hWnd);
  if (!window) return FALSE;
  if (!(uFlags & SWP_NOZORDER) && !restack(*window, hWndInsertAfter)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  reposition(hWnd, *window, moved_rect(*window, X, Y, cx, cy, uFlags), uFlags, false);
  if (uFlags & SWP_SHOWWINDOW) ShowWindow(hWnd, SW_SHOW);
  if (uFlags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
  return TRUE;
}

BOOL WINAPI GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
  const auto window = window_or_error(hWnd);
  if (!window || !lpwndpl) return FALSE;
  lpwndpl->length = sizeof(WINDOWPLACEMENT);
  lpwndpl->flags = 0;
  lpwndpl->showCmd = (window->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                     : (window->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL;
  lpwndpl->ptMinPosition = {-1, -1};
  lpwndpl->ptMaxPosition = {-1, -1};
  lpwndpl->rcNormalPosition = window->rect;
  return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
  const auto window = window_or_error(hWnd);
  if (!window) return FALSE;
  if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT& rect = lpwndpl->rcNormalPosition;
  SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  switch (lpwndpl->showCmd) {
    case SW_HIDE:
      ShowWindow(hWnd, SW_HIDE);
      return TRUE;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      window->style |= WS_MINIMIZE;
      break;
    case SW_SHOWMAXIMIZED:
      window->style |= WS_MAXIMIZE;
      break;
    default:
      break;
  }
  ShowWindow(hWnd, SW_SHOW);
  return TRUE;
}
