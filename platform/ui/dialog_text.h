#pragma once
// A text rendering of a window and its controls, for a person reading a log or a failed test.

#include <string>

#include "ui/winuser.h"

namespace winplat::ui {

WINPLAT_VISIBLE std::string render_window(HWND window);

}  // namespace winplat::ui
