#pragma once
// A user's actions on the headings of a report list view, as Windows reports them: the headings tell the list
// (WM_NOTIFY), the list tells its parent, and a non-zero answer to a begin notification stops the action.
// Call them on the list's thread (a dialog script does).

#include "ui/winuser.h"

namespace winplat::ui {

// Drags the divider right of a column until the column is `new_width` wide: HDN_BEGINTRACK, then the width
// changes as the divider moves (HDN_ITEMCHANGING, HDN_ITEMCHANGED), then HDN_ENDTRACK. False when refused.
WINPLAT_VISIBLE bool drag_header_divider(HWND list, int column, int new_width);
// Drags a column's heading to a display position (header drag and drop must be on): HDN_BEGINDRAG, then
// HDN_ENDDRAG with the new position. False when the style is off or an answer refused the move.
WINPLAT_VISIBLE bool drag_header_item(HWND list, int column, int to_position);
// A double click on the divider right of a column (HDN_DIVIDERDBLCLICK); the list sizes the column to its
// texts when the notification reaches its own procedure.
WINPLAT_VISIBLE void double_click_header_divider(HWND list, int column);

}  // namespace winplat::ui
