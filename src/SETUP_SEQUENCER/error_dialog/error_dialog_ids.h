#pragma once
// Resource ids of the setup error dialog: its template, its bitmaps and its two restart buttons.

#define IDD_SETUP_ERROR 244
#define IDB_SETUP_ERROR_BAND 245
#define IDB_SETUP_ERROR_WARNING 246
#define IDB_SETUP_ERROR_SIGN 259
#define IDC_SETUP_RESTART_NOW 1019
#define IDC_SETUP_RESTART_LATER 1020
