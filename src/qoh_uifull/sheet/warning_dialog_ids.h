#pragma once
// Resource ids of the warning that the plot driver for AutoCAD cannot be installed.

#define IDD_PLOT_DRIVER_WARNING 230

#define IDC_WARNING_DONT_SHOW 1217
#define IDC_WARNING_MESSAGE 1218
#define IDC_WARNING_SECOND_LINE 1219
