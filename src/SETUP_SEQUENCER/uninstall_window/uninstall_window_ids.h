#pragma once
// Resource and control ids of the uninstall wizard window (template 283).

#define IDD_UNSETUP_VIEWS 283
#define IDI_UNSETUP_VIEWS 287
#define IDI_REMOVED 295
#define IDI_REMOVAL_ERROR 296
#define IDI_SELECT_ALL 297
#define IDI_SELECT_NONE 298

// The list views' styles: report view, single selection, selection always shown, image lists shared with the
// window (LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS).
#define UNSETUP_LIST_STYLE 0x004D

#define IDC_UNSETUP_CANCEL 1000
#define IDC_UNSETUP_BACK 1007
#define IDC_UNSETUP_NEXT 1008
#define IDC_UNSETUP_ALL 1009
#define IDC_UNSETUP_NONE 1010
#define IDC_UNSETUP_HELP 1021
#define IDC_UNSETUP_LIST 1023
#define IDC_UNSETUP_CONFIRMATION 1054
#define IDC_UNSETUP_PROGRESS 1055
