#pragma once
// Resource ids of the Image page's colour and data-generation dialogs: templates, controls and icons.

#define IDD_COLOUR 136
#define IDD_GREY 138
#define IDD_DATA_GENERATION 1264
#define IDD_ENHANCED_COLOURS 1309

#define IDC_COLOUR_DEFAULT 1084

// The colour dialogs: the hidden frame that gives the preview its size, the sliders, their names and the
// labels that show their positions.
#define IDC_PREVIEW_FRAME 1119
#define IDC_BRIGHTNESS_NAME 1121
#define IDC_CONTRAST_NAME 1122
#define IDC_SATURATION_NAME 1123
#define IDC_RED_NAME 1124
#define IDC_GREEN_NAME 1125
#define IDC_BLUE_NAME 1126
#define IDC_BRIGHTNESS_VALUE 1127
#define IDC_CONTRAST_VALUE 1128
#define IDC_SATURATION_VALUE 1129
#define IDC_RED_VALUE 1130
#define IDC_GREEN_VALUE 1131
#define IDC_BLUE_VALUE 1132
#define IDC_BRIGHTNESS_SLIDER 1133
#define IDC_CONTRAST_SLIDER 1134
#define IDC_SATURATION_SLIDER 1135
#define IDC_RED_SLIDER 1136
#define IDC_BLUE_SLIDER 1137
#define IDC_GREEN_SLIDER 1139

// The enhanced colours dialog.
#define IDC_RGB_INPUT_NAME 1314
#define IDC_RGB_INPUT 1315
#define IDC_RENDERING_INTENT_NAME 1316
#define IDC_RENDERING_INTENT 1317
#define IDC_COLOUR_MANAGEMENT_GROUP 1318

// The data generation dialog.
#define IDC_PRINTER_PROCESSING 1020
#define IDC_COMPUTER_PROCESSING 1021
#define IDC_DATA_PROCESSING_GROUP 1212
#define IDC_TICKET_ENABLED 1254
#define IDC_TROUBLESHOOTING_GROUP 3371
#define IDC_EXTRA_180 3372
#define IDC_THICK_LINES 3526

#define IDI_COLOUR_DIALOG 169
#define IDI_GREY_DIALOG 172
#define IDI_DATA_GENERATION 211

// The previews' pictures (sheet/page_pictures.rc).
#define IDB_PREVIEW_COLOUR 162
#define IDB_PREVIEW_GREY 163
