#pragma once
// Resource ids of the custom print port dialog: its template and its controls. Its painted title band uses
// the error dialog's bitmaps 245 and 246.

#define IDD_CUSTOM_PORT 260
#define IDC_CUSTOM_PORT_ADDRESS 1024
#define IDC_CUSTOM_PORT_NAME 1025
#define IDC_CUSTOM_PORT_NAME_LABEL 1042
#define IDC_CUSTOM_PORT_TYPE 1045
#define IDC_CUSTOM_PORT_ADDRESS_LABEL 1048
