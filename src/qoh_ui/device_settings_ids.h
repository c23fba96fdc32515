#pragma once
// Resource and control ids of the device settings page.

#define IDD_DEVICE_SETTINGS 105
#define IDI_DEVICE_SHEET 304
#define IDI_PRINTER 1017

#define IDC_PRINTER_ICON 1018
#define IDC_PRODUCT_TEXT 3216
#define IDC_HOST_GROUP 3151
#define IDC_HOST_NAME 3148
#define IDC_CONNECT 3146
#define IDC_CONFIGURATION_GROUP 3161
#define IDC_CONFIGURATION_TEXT 3215
#define IDC_MODIFY 3200
