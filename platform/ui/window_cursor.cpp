// The mouse cursor of the kit's one screen, and the class cursors windows show by default.

#include "ui/window_cursor.h"

#include <atomic>

#include "base/resources.h"
#include "ui/window_classes.h"

namespace winplat::ui {
namespace {

std::atomic<HCURSOR> current_cursor{nullptr};

HCURSOR class_cursor(const Window& window) {
  if (const auto registered = registered_class(window.class_name.c_str())) return registered->cursor;
  return LoadCursorW(nullptr, window.kind == Kind::edit ? IDC_IBEAM : IDC_ARROW);
}

}  // namespace

LRESULT default_set_cursor(const Window& window, WPARAM wparam, LPARAM lparam) {
  if (window.child() && window.parent && SendMessageW(window.parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
  if (LOWORD(lparam) != HTCLIENT) return FALSE;
  if (const HCURSOR cursor = class_cursor(window)) SetCursor(cursor);
  return FALSE;
}

}  // namespace winplat::ui

HCURSOR WINAPI SetCursor(HCURSOR hCursor) { return winplat::ui::current_cursor.exchange(hCursor); }

HCURSOR WINAPI GetCursor() { return winplat::ui::current_cursor.load(); }
