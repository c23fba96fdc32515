#pragma once
// Where a control stands in its dialog, as the placement tests read it.

#include "ui/winuser.h"

// The control's rectangle in its parent's client coordinates.
inline RECT ClientRectOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (POINT& corner : corners) ScreenToClient(GetParent(control), &corner);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}
