#pragma once
// The state of the device settings page: one set in module globals, the one of the sheet under the user's
// hand, and a copy per sheet in the sheet window's properties, so that several device property sheets of one
// process each keep their own.

#include "base/wintypes.h"
#include "ui/winuser.h"
#include "ui_dll_calls.h"

struct PageState {
  HANDLE printer = nullptr;
  int language = 0;
  WCHAR helpPath[ui_dll::kTextChars] = {};
  WCHAR hostName[ui_dll::kHostChars] = {};
  WCHAR description[ui_dll::kDescriptionChars] = {};
  int permission = 1;  // 0 when the sheet was opened without the right to change the printer
};

PageState& CurrentPageState();

// The sheet's properties into the page state, when the sheet has them.
void LoadPageState(HWND page);
// The page state into new properties of the sheet, unless the sheet has them already.
void SavePageState(HWND page);
// The page state's host name into the sheet's property.
void SaveHostName(HWND page);
// Removes the sheet's properties and frees their blocks.
void RemovePageState(HWND page);
