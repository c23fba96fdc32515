#pragma once
// Resource ids of the About page: its template, controls and pictures.

#define IDD_ABOUT_PAGE 249

#define IDC_ABOUT_ADVICE 1089
#define IDC_ABOUT_PRODUCT 1243
#define IDC_ABOUT_LEGAL 1244
#define IDC_ABOUT_VERSION 1245
#define IDC_ABOUT_ICON 1249
#define IDC_ABOUT_PICTURE 1250
#define IDC_ABOUT_MODEL 3516
#define IDC_ABOUT_LINKS_CAPTION 3517
#define IDC_ABOUT_DRIVER_LINK 3519
#define IDC_ABOUT_PRINTER_LINK 3520

#define IDI_ABOUT_INFO 3415
#define IDB_ABOUT_PRINTER 260
// The picture a description names in "ImageAbout" for the colour plotters.
#define IDB_ABOUT_COLOUR_PLOTTER 261
