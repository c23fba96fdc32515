// Ids of the scripted fixture program's dialogs.
#define IDD_ANSWERS 300
#define IDD_SECOND 301

#define IDC_ANSWER_NAME 1001
#define IDC_ANSWER_PAPER 1002
#define IDC_ANSWER_DUPLEX 1003
#define IDC_ANSWER_ROWS 1004
#define IDC_ANSWER_ASK 1005
#define IDC_ANSWER_BROWSE 1006

// Common-control styles the resource compiler does not know by name: a report list view.
#define FIXTURE_LVS_REPORT 0x0001
