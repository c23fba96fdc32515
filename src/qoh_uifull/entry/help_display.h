#pragma once
// Context help of the pages and dialogs in the HTML Help file of the sheet's language: a page's Help
// command opens one fixed topic, WM_HELP and WM_CONTEXTMENU open the topic of the control asked about.
// Help that cannot be shown is silent.

#include <cstddef>
#include <cstdint>

#include "base/wintypes.h"
#include "ui/afxwin.h"

// One row of a dialog's control help table: the control and its topic ("M" and six digits); a topic of
// all 8 characters has no terminating zero.
struct ControlHelpRow {
  std::int32_t controlId;
  char16_t topic[8];
};
static_assert(offsetof(ControlHelpRow, topic) == 4 && sizeof(ControlHelpRow) == 20);

// Opens `topic` of `helpFile`; nothing without an owner or a help file.
void ShowHelpTopic(HWND owner, const WCHAR* topic, const WCHAR* helpFile);

// WM_CONTEXTMENU: the topic of the control `window` (the window under the cursor) of `dialog`.
void ShowContextMenuHelp(CWnd* dialog, CWnd* window, const ControlHelpRow* table, int rowCount,
                         const WCHAR* helpFile);

// WM_HELP: the topic of the HELPINFO's control, for windows only (not menu items).
void ShowHelpInfoHelp(const HELPINFO* info, const ControlHelpRow* table, int rowCount, const WCHAR* helpFile);
