/*
 * Looks up a timer's period in the timers map of a window from the shared window table.
 */
#include "ui/window_timers.h"

#include "ui/window_tree.h"

namespace winplat::ui {

UINT timer_period(HWND window, UINT_PTR id) {
  const auto found = find_window(window);
  // A stale handle answers 0, the same as an unknown timer id.
  if (!found) return 0;
  const auto timer = found->timers.find(id);
  return timer == found->timers.end() ? 0 : timer->second;
}

}  // namespace winplat::ui
