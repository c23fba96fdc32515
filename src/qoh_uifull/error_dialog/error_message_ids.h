#pragma once
// Resource ids of the error dialog: its template, controls and icons.

#define IDD_ERROR_MESSAGE 581

#define IDC_ERROR_ICON 3528
#define IDC_ERROR_HINT_ICON 3529
#define IDC_ERROR_MESSAGE 3530
#define IDC_ERROR_WHAT_TO_DO 3531
#define IDC_ERROR_TECHNICAL_INFO 3532
#define IDC_ERROR_CHECK_BOX 3527

#define IDI_ERROR_SIGN 3411
#define IDI_WARNING_SIGN 194
#define IDI_HINT_SIGN 539
