// Dialog units: GetDialogBaseUnits and MapDialogRect answer the fixed cell that dialog templates are laid out
// with, whatever font a dialog has.

#include <algorithm>

#include "ui/dialog_template.h"
#include "ui/winuser.h"

namespace {

POINT pixels_of(LONG x, LONG y) {
  const auto unit = [](LONG v) { return static_cast<short>(std::clamp<LONG>(v, INT16_MIN, INT16_MAX)); };
  const RECT r = winplat::ui::dialog_units_to_pixels(unit(x), unit(y), 0, 0);
  return POINT{r.left, r.top};
}

}  // namespace

LONG WINAPI GetDialogBaseUnits() {
  // Four horizontal and eight vertical dialog units make one cell.
  const POINT cell = pixels_of(4, 8);
  return MAKELONG(cell.x, cell.y);
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const POINT top_left = pixels_of(lpRect->left, lpRect->top);
  const POINT bottom_right = pixels_of(lpRect->right, lpRect->bottom);
  *lpRect = RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  return TRUE;
}
