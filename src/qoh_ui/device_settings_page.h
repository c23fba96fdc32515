#pragma once
// The device settings page: the printer's product and host, Connect, the configuration description and
// Modify.

#include "base/wintypes.h"
#include "ui/winuser.h"

INT_PTR CALLBACK DeviceSettingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
