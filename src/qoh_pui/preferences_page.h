#pragma once
// The hidden page of the document property sheet, which runs the driver's own sheet and closes the
// common sheet as the user closed that one, and the common UI's apply callback.

#include "ui/compstui.h"

INT_PTR CALLBACK PreferencesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
LONG CALLBACK ApplyDocumentSettings(PCPSUICBPARAM param);
