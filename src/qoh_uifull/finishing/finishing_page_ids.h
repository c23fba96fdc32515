#pragma once
// Templates, controls and icons of the finishing pages. Both pages share the ids of the controls they both
// carry; the fold method icons show a fold method on the integrated folder's page.

#define IDD_FINISHING_PAGE 128
#define IDD_FIN_ORVIK_PAGE 3411

#define IDI_FOLD_METHOD_BINDING_STRIP 585
#define IDI_FOLD_METHOD_SAME_SIZE_BACK 586
#define IDI_FOLD_METHOD_STANDARD 587

// Controls of both pages.
#define IDC_FIN_DEFAULT 1084
#define IDC_FIN_ADVANCED 1185
#define IDC_FIN_FRAME 1186
#define IDC_FIN_FULL_FOLD 1196
#define IDC_FIN_FIRST_FOLD 1197
#define IDC_FIN_OPTIONS_GROUP 1200
#define IDC_FIN_DELIVERY_GROUP 1201
#define IDC_FIN_STACKER 1202
#define IDC_FIN_BELT1 1203
#define IDC_FIN_FINISHER_LABEL 1286
#define IDC_FIN_PICTURE 1240

// The general finishing page.
#define IDC_FIN_FOLD_METHOD 1090
#define IDC_FIN_FOLD_METHOD_LABEL 1091
#define IDC_FIN_FOLD_AND_PUNCH 1198
#define IDC_FIN_FOLD_AND_REINFORCE 1199
#define IDC_FIN_BELT2 1204
#define IDC_FIN_EITHER_BELT 1205
#define IDC_FIN_FINISHERS 1281
#define IDC_FIN_FOLDMATE 3404

// The page of the second folder family.
#define IDC_ORVIK_FOLD_CONFIG_LABEL 3467
#define IDC_ORVIK_FOLD_CONFIG 3468
#define IDC_ORVIK_FINISHING 3469
#define IDC_ORVIK_PAGE_CORNER_LABEL 3470
#define IDC_ORVIK_PAGE_CORNER 3473
