#pragma once
// The mouse cursor: the one set last, and the default procedure's answer to WM_SETCURSOR.

#include "ui/window_tree.h"

namespace winplat::ui {

// A child lets its parent decide first; over the client area the window's class cursor is set.
LRESULT default_set_cursor(const Window& window, WPARAM wparam, LPARAM lparam);

}  // namespace winplat::ui
