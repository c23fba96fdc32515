#pragma once
// Resource and control ids of the printer list part: the printer description pop-up, the model pictures and
// the two printer icons of the wizard windows' lists.

// The printer description pop-up.
#define IDD_PRINTER_DESCRIPTION 257
#define IDC_DESCRIPTION_MODEL_LABEL 1034
#define IDC_DESCRIPTION_HOST_LABEL 1035
#define IDC_DESCRIPTION_ADDRESS_LABEL 1036
#define IDC_DESCRIPTION_MODEL 1037
#define IDC_DESCRIPTION_HOST 1038
#define IDC_DESCRIPTION_ADDRESS 1039

// Model pictures (see ModelPictureId).
#define IDB_MODEL_SINGLE_ROLL 261
#define IDB_MODEL_COMPACT 262
#define IDB_MODEL_PRODUCTION 263
#define IDB_MODEL_SCANNER_TOWER 265
#define IDB_MODEL_COLOUR 299

// The list icons; the wizard windows add 292 as image 0 and 291 as image 1.
#define IDI_PRINTER_COLOUR 291
#define IDI_PRINTER 292
