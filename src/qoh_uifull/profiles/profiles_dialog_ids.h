#pragma once
// Resource ids of the Templates dialog and of the Save settings dialog that asks for a new template's name.

#define IDD_PROFILES 273
#define IDD_SAVE_SETTINGS_NAME 274

#define IDC_PROFILES_LIST 3134
#define IDC_PROFILES_NEW 3096
#define IDC_PROFILES_DELETE 1040
#define IDC_PROFILES_IMPORT 3097
#define IDC_PROFILES_EXPORT 3098
#define IDC_PROFILES_CLOSE 3099

#define IDC_SAVE_SETTINGS_NAME 3097
#define IDC_SAVE_SETTINGS_LABEL 1038

#define IDI_PROFILES 176
