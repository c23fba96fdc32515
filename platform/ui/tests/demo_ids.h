// Ids of the demonstration dialogs the kit's tests build.
#define IDD_DEMO 100
#define IDD_PAGE_GENERAL 101
#define IDD_PAGE_QUALITY 102
#define IDD_CONFIRM 103
#define IDD_BROWSER 104
#define IDD_LINKS 105
#define IDS_DEMO_TITLE 200
#define IDS_PAGE_TITLE 201

#define IDC_NAME 1001
#define IDC_ENABLE 1002
#define IDC_PAPER 1003
#define IDC_COPIES 1004
#define IDC_COPIES_SPIN 1005
#define IDC_QUALITY 1006
#define IDC_RADIO_LOW 1007
#define IDC_RADIO_MID 1008
#define IDC_RADIO_HIGH 1009
#define IDC_MEDIA 1010
#define IDC_LIST 1011
#define IDC_SWATCH 1012
#define IDC_DETAILS 1013
#define IDC_PROGRESS 1014
#define IDC_NOTE 1015
#define IDC_TREE 1016
#define IDC_TABLE 1017
#define IDC_LINK 1018
#define IDC_PLAIN 1019
#define IDC_FRAME 1020

// Common-control styles the resource compiler does not know by name.
#define DEMO_UDS_SETBUDDYINT_AUTOBUDDY 0x0012
#define DEMO_TBS_AUTOTICKS 0x0001
#define DEMO_TVS_STANDARD 0x0007
#define DEMO_LVS_REPORT_SINGLESEL 0x0005
