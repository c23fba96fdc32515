#pragma once
// Resource ids of jivfykpui.dll.
#define IDD_PREFERENCES_PAGE 290
#define IDB_PREFERENCES_PICTURE 293
#define IDI_SHEET_ICON 299
#define IDS_CALLER_NAME 1900
#define IDC_PREFERENCES_PICTURE 1000
