#pragma once
// Resource ids of the page size filtering dialog: its template and controls. Its big icon is icon 112, which
// the older printable area dialog shows too.

#define IDD_PAGE_SIZE_FILTERING 3409

#define IDC_FILTER_DEFAULT 3
#define IDC_FILTER_GROUP 1063
#define IDC_FILTER_PROMPT 1064
#define IDC_FILTER_ISO_A 1065
#define IDC_FILTER_ANSI 1066
#define IDC_FILTER_ARCHITECTURAL 1067
#define IDC_FILTER_JIS 1068
#define IDC_FILTER_JAPAN 1069
#define IDC_FILTER_ISO_B 3534

#define IDI_PAGE_SIZE_FILTERING 112
