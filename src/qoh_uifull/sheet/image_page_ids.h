#pragma once
// Resource ids of the Image page: its four templates and their controls. Every template carries every
// control; a template hides the ones its printers do not use.

#define IDD_IMAGE_PAGE 107
#define IDD_IMAGE_PAGE_FIRST_MODEL 256
#define IDD_IMAGE_PAGE_COLOUR_FEEL 1308
#define IDD_IMAGE_PAGE_STAMPS 3332

#define IDC_IMAGE_RESOLUTION_OPTIONS 1000  // option list of the resolution combos of most models
#define IDC_IMAGE_COLOUR 1018
#define IDC_IMAGE_CONTENT 1022  // resolution, or the print content on the first model
#define IDC_IMAGE_QUALITY 1024  // quality, poster mode or print content, by model
#define IDC_IMAGE_COLOUR_LABEL 1025
#define IDC_IMAGE_DEFAULTS 1084
#define IDC_IMAGE_COLOUR_SETTINGS 1117
#define IDC_IMAGE_DATA_GROUP 1146
#define IDC_IMAGE_DATA_TEXT 1147
#define IDC_IMAGE_DATA_MORE 1148
#define IDC_IMAGE_CONTENT_ICON 1176
#define IDC_IMAGE_QUALITY_ICON 1177
#define IDC_IMAGE_COLOUR_ICON 1178
#define IDC_IMAGE_RESOLUTION_ICON 1179
#define IDC_IMAGE_PICTURE_FRAME 1240
#define IDC_IMAGE_RESOLUTION_LABEL 1275
#define IDC_IMAGE_RESOLUTION 1276  // the first model's own resolution combo
#define IDC_IMAGE_CONTENT_LABEL 1278
#define IDC_IMAGE_QUALITY_LABEL 1279
#define IDC_IMAGE_ENHANCE 1310
#define IDC_IMAGE_COLOUR_FEEL 1311
#define IDC_IMAGE_COLOUR_FEEL_LABEL 1312
#define IDC_IMAGE_STAMPING 3333
#define IDC_IMAGE_TONER_SAVING 3533
#define IDC_IMAGE_POSTER_OPTIONS 2000  // option list of the poster mode
