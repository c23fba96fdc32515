#pragma once
// Resource ids of the Stamping page: its template, controls and the stamp position icons.

#define IDD_STAMPING_PAGE 3393

#define IDC_STAMPING_PAGE_DEFAULT 1084
#define IDC_STAMP_TEXT 1033
#define IDC_STAMPING_PICTURE_FRAME 1240
#define IDC_STAMP_FONT_SIZE_LABEL 3373
#define IDC_STAMP_POINTS_LABEL 3374
#define IDC_STAMP_FONT_NAME_LABEL 3375
#define IDC_STAMP_FONT 3376
#define IDC_STAMP_INSERT_FIELD 3377
#define IDC_STAMP_POSITION_ICON 3378
#define IDC_JOB_STAMP_NONE 3379
#define IDC_JOB_STAMP_ALL_PAGES 3380
#define IDC_STAMP_DEFINITION_GROUP 3381
#define IDC_STAMP_POSITION_LABEL 3383
#define IDC_STAMP_TEXT_LABEL 3384
#define IDC_STAMP_SIZE 3385
#define IDC_STAMP_SIZE_SPIN 3386
#define IDC_STAMP_PAGE_POSITION 3387
#define IDC_STAMP_SIZE_RANGE 3388
#define IDC_STAMP_SELECTION_LABEL 3390
#define IDC_STAMP_FIELD_LIST 3391
#define IDC_STAMP_SELECTION 3392
#define IDC_STAMP_CARET_BAR 3418

// The stamp's corner: top or bottom left, inside or outside the border; and no stamp.
#define IDI_STAMP_BOTTOM_INSIDE 527
#define IDI_STAMP_TOP_INSIDE 528
#define IDI_STAMP_NONE 552
#define IDI_STAMP_TOP_OUTSIDE 561
#define IDI_STAMP_BOTTOM_OUTSIDE 562

// Control styles the resource compiler takes as numbers: the size spin sits at the right of its edit and
// writes its position there; the field list is a one-selection report without a header, shown on demand.
#define STAMP_SIZE_SPIN_STYLE 0x00B6
#define STAMP_FIELD_LIST_STYLE 0x400D
