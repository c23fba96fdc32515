#pragma once
// The program's error dialog as the accounting DLL shows it: with the texts and icons of the user-interface
// DLL that is already loaded in the process (it is never loaded for this), in the printer's language.

#include "base/wintypes.h"

// The dialog for one of the program's error codes (1000..1023), over `owner` (none when null).
void ShowErrorDialog(HANDLE printer, int languageIndex, int errorCode, HWND owner);

// The dialog for the calling thread's last Windows error, taken before anything else can change it, as its
// code shifted left by 16 bits.
void ShowLastErrorDialog(HANDLE printer, int languageIndex, HWND owner);
