// Windows: creation and destruction (owned windows first), text, flags, rectangles, focus, timers, repaints and beeps.

#include <algorithm>
#include <atomic>

#include "base/strings.h"
#include "base/winplat.h"
#include "gdi/wingdi.h"
#include "ui/dialog_builder.h"
#include "ui/message_queue.h"
#include "ui/modal_driver.h"
#include "ui/window_cursor.h"
#include "ui/window_classes.h"
#include "ui/window_tree.h"

using namespace winplat::ui;

namespace {

// The focus and the capture belong to a thread's input, as each thread's windows take their own input.
thread_local HWND focus_window = nullptr;
thread_local HWND capture_window = nullptr;

// Copies a text into a caller's buffer the way WM_GETTEXT does: truncated and always terminated.
int copy_text(std::u16string_view text, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  const int count = std::min(static_cast<int>(text.size()), capacity - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = u'\0';
  return count;
}

void destroy_tree(const std::shared_ptr<Window>& window) {
  if (window->destroyed) return;
  // Windows it owns go first.
  for (HWND owned : owned_windows(window->handle)) {
    if (auto owned_window = find_window(owned)) destroy_tree(owned_window);
  }
  window->destroyed = true;
  if (focus_window == window->handle) focus_window = nullptr;
  if (capture_window == window->handle) capture_window = nullptr;
  SendMessageW(window->handle, WM_DESTROY, 0, 0);
  const std::vector<HWND> children = window->children;
  for (HWND child : children) {
    if (auto child_window = find_window(child)) destroy_tree(child_window);
  }
  SendMessageW(window->handle, WM_NCDESTROY, 0, 0);
  if (auto parent = find_window(window->parent)) std::erase(parent->children, window->handle);
  remove_window(window->handle);
}

}  // namespace

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageW(item, Msg, wParam, lParam) : 0;
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const auto window = window_or_error(hWnd);
  if (!window) return 0;
  switch (Msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SETTEXT:
      window->text = lParam ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string();
      return TRUE;
    case WM_GETTEXT:
      return copy_text(window->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_SETICON: {
      HICON& slot = wParam == ICON_BIG ? window->big_icon : window->small_icon;
      const HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? window->big_icon : window->small_icon);
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The close command of the system menu asks the window to close.
      if ((wParam & 0xFFF0u) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETCURSOR:
      return default_set_cursor(*window, wParam, lParam);
    case WM_NCLBUTTONDOWN:
      // A press on the caption begins moving the window; with no screen the move is recorded, not made.
      if (wParam == HTCAPTION)
        ModalDriver::instance().record_caption_drag(
            {hWnd, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}});
      return 0;
    case WM_HELP:
    case WM_CONTEXTMENU:
      // A child passes help and context-menu requests on to its parent.
      if ((window->style & WS_CHILD) && window->parent) return SendMessageW(window->parent, Msg, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  // A class of the program's own, or one of the kit's controls.
  const auto registered = winplat::ui::registered_class(lpClassName);
  const Kind kind = registered || !lpClassName || IS_INTRESOURCE(lpClassName) ? Kind::custom : kind_of_class(lpClassName);
  if (!registered && (kind == Kind::custom || kind == Kind::dialog)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const auto parent = find_window(hWndParent);
  if (hWndParent && !parent) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto window = std::make_shared<Window>();
  window->class_name = registered ? registered->name : std::u16string(lpClassName);
  window->kind = kind;
  window->parent = hWndParent;
  window->id = (dwStyle & WS_CHILD) ? static_cast<int>(reinterpret_cast<LONG_PTR>(hMenu)) : 0;
  window->style = dwStyle;
  window->ex_style = dwExStyle;
  window->text = lpWindowName ? lpWindowName : u"";
  window->rect = {X, Y, X + nWidth, Y + nHeight};
  window->instance = hInstance;
  window->proc = registered ? registered->procedure : procedure_of(window->kind);
  window->state = state_of(window->kind);
  const HWND handle = insert_window(window);
  if (parent && window->child()) parent->children.push_back(handle);
  winplat::ui::run_creation_hook(handle);
  CREATESTRUCTW create{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
                       lpWindowName, lpClassName, dwExStyle};
  // A window refuses its creation with FALSE to WM_NCCREATE or -1 to WM_CREATE.
  if (!SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  return handle;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  const auto window = window_or_error(hWnd);
  if (!window) return FALSE;
  destroy_tree(window);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return find_window(hWnd) ? TRUE : FALSE; }

HWND WINAPI GetParent(HWND hWnd) {
  const auto window = window_or_error(hWnd);
  return window ? window->parent : nullptr;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  const auto dialog = window_or_error(hDlg);
  if (!dialog) return nullptr;
  for (HWND child : dialog->children) {
    const auto window = find_window(child);
    if (window && window->id == nIDDlgItem) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  const auto window = window_or_error(hWnd);
  return window ? window->id : 0;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  const auto window = window_or_error(hWnd);
  if (!window) return nullptr;
  if (uCmd == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (uCmd == GW_OWNER) return window->child() ? nullptr : window->parent;
  // A window that is no child has no siblings the kit keeps in order.
  const auto parent = window->child() ? find_window(window->parent) : nullptr;
  if (!parent) return uCmd == GW_HWNDFIRST || uCmd == GW_HWNDLAST ? hWnd : nullptr;
  const auto& siblings = parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), hWnd);
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
      return at > siblings.begin() ? *(at - 1) : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!window_or_error(hWnd)) return FALSE;
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  if (!window_or_error(hWnd)) return 0;
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(std::max(nMaxCount, 0)),
                                       reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
  if (!window_or_error(hWnd)) return 0;
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  const auto window = window_or_error(hWnd);
  if (!window) return FALSE;
  // Another thread's window (the owner of a modal dialog of this thread) changes on its own thread.
  if (window->queue && !owned_by_current_thread(*window->queue)) {
    BOOL was_disabled = FALSE;
    run_on_thread(*window->queue, [&] { was_disabled = EnableWindow(hWnd, bEnable); });
    return was_disabled;
  }
  const bool was_disabled = !window->enabled();
  if (was_disabled == !bEnable) return was_disabled;
  if (bEnable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
    // A window that loses its input loses the focus too.
    if (focus_window == hWnd) SetFocus(nullptr);
  }
  SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return was_disabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  const auto window = find_window(hWnd);
  return window && window->enabled();
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  const auto window = window_or_error(hWnd);
  if (!window) return FALSE;
  const bool was_visible = window->visible();
  const bool show = nCmdShow != SW_HIDE;
  if (show == was_visible) return was_visible;
  if (show) {
    window->style |= WS_VISIBLE;
  } else {
    window->style &= ~WS_VISIBLE;
  }
  SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  return was_visible;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  // Visible only when every parent is visible too; an owner's visibility does not count.
  for (auto window = find_window(hWnd); window; window = window->child() ? find_window(window->parent) : nullptr) {
    if (!window->visible()) return FALSE;
  }
  return hWnd && find_window(hWnd) ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND hWnd) {
  if (hWnd && !window_or_error(hWnd)) return nullptr;
  const HWND previous = focus_window;
  if (previous == hWnd) return previous;
  // The window losing the focus hears it first, then the one gaining it.
  if (previous) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  focus_window = hWnd;
  if (hWnd) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND WINAPI GetFocus() { return focus_window; }

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
  const auto window = window_or_error(hWnd);
  if (!window) return 0;
  switch (nIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(window->parent);
    case GWLP_ID:
      return window->id;
    case GWL_STYLE:
      return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->ex_style);
    case GWLP_USERDATA:
      return window->user_data;
  }
  if (window->kind == Kind::dialog) {
    switch (nIndex) {
      case DWLP_MSGRESULT:
        return window->message_result;
      case DWLP_DLGPROC:
        return reinterpret_cast<LONG_PTR>(window->dialog_proc);
      case DWLP_USER:
        return window->dialog_user;
    }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  const auto window = window_or_error(hWnd);
  if (!window) return 0;
  const LONG_PTR previous = GetWindowLongPtrW(hWnd, nIndex);
  switch (nIndex) {
    case GWLP_WNDPROC:
      window->proc = reinterpret_cast<WNDPROC>(dwNewLong);
      return previous;
    case GWLP_ID:
      window->id = static_cast<int>(dwNewLong);
      return previous;
    case GWL_STYLE:
      window->style = static_cast<DWORD>(dwNewLong);
      return previous;
    case GWL_EXSTYLE:
      window->ex_style = static_cast<DWORD>(dwNewLong);
      return previous;
    case GWLP_USERDATA:
      window->user_data = dwNewLong;
      return previous;
  }
  if (window->kind == Kind::dialog) {
    switch (nIndex) {
      case DWLP_MSGRESULT:
        window->message_result = dwNewLong;
        return previous;
      case DWLP_DLGPROC:
        window->dialog_proc = reinterpret_cast<DLGPROC>(dwNewLong);
        return previous;
      case DWLP_USER:
        window->dialog_user = dwNewLong;
        return previous;
    }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) { return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex)); }

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  auto window = window_or_error(hWnd);
  if (!window || !lpRect) return FALSE;
  RECT rect = window->rect;
  // Screen coordinates: the origins of the parents added, up to the first window that is no child.
  for (auto child = window; child->child();) {
    const auto parent = find_window(child->parent);
    if (!parent) break;
    rect.left += parent->rect.left;
    rect.right += parent->rect.left;
    rect.top += parent->rect.top;
    rect.bottom += parent->rect.top;
    child = parent;
  }
  *lpRect = rect;
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  const auto window = window_or_error(hWnd);
  if (!window || !lpRect) return FALSE;
  *lpRect = {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  // A null window stands for all of them.
  if (hWnd && !window_or_error(hWnd)) return FALSE;
  ModalDriver::instance().record_invalidation({hWnd, lpRect == nullptr, lpRect ? *lpRect : RECT{}, bErase != FALSE});
  return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  if (!hRgn) return InvalidateRect(hWnd, nullptr, bErase);
  RECT box{};
  if (GetRgnBox(hRgn, &box) == ERROR) return FALSE;
  return InvalidateRect(hWnd, &box, bErase);
}

BOOL WINAPI UpdateWindow(HWND hWnd) { return window_or_error(hWnd) ? TRUE : FALSE; }

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC) {
  const auto window = window_or_error(hWnd);
  if (!window) return 0;
  window->timers[nIDEvent] = uElapse;
  return nIDEvent ? nIDEvent : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  const auto window = window_or_error(hWnd);
  return window && window->timers.erase(uIDEvent) ? TRUE : FALSE;
}

// The window losing the capture hears WM_CAPTURECHANGED with the window gaining it.
HWND WINAPI SetCapture(HWND hWnd) {
  const HWND previous = capture_window;
  capture_window = hWnd;
  if (previous && previous != hWnd) SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return previous;
}

BOOL WINAPI ReleaseCapture() {
  SetCapture(nullptr);
  return TRUE;
}

HWND WINAPI GetCapture() { return capture_window; }

BOOL WINAPI MessageBeep(UINT uType) {
  ModalDriver::instance().record_beep(uType);
  return TRUE;
}

int WINAPI ShowCursor(BOOL bShow) {
  static std::atomic<int> display_count{0};
  return bShow ? ++display_count : --display_count;
}

namespace {
std::atomic<LONG> cursor_x{0};
std::atomic<LONG> cursor_y{0};
}  // namespace

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  lpPoint->x = cursor_x;
  lpPoint->y = cursor_y;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
  cursor_x = X;
  cursor_y = Y;
  return TRUE;
}

// The kit's screen coordinates are the window origins added up, as GetWindowRect answers them.
BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  RECT origin{};
  if (!lpPoint || !GetWindowRect(hWnd, &origin)) return FALSE;
  lpPoint->x += origin.left;
  lpPoint->y += origin.top;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  RECT origin{};
  if (!lpPoint || !GetWindowRect(hWnd, &origin)) return FALSE;
  lpPoint->x -= origin.left;
  lpPoint->y -= origin.top;
  return TRUE;
}
