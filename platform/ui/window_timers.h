#pragma once
// What a window's timers are set to, for tests: the kit fires no timer by itself.

#include "ui/winuser.h"

namespace winplat::ui {

// The period in milliseconds of the window's timer `id`; 0 when the window has no such timer.
WINPLAT_VISIBLE UINT timer_period(HWND window, UINT_PTR id);

}  // namespace winplat::ui
