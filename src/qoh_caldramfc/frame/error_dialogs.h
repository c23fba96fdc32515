#pragma once
// The program's error dialog as the accounting DLL shows it, in the printer's language. The frame's two ways
// take the icons from the user-interface DLL that is already loaded in the process (it is never loaded for
// this); the accounting dialog's way takes them from this module and names an owner and an insert.

#include <string_view>

#include "base/wintypes.h"
#include "entry/dialog_requests.h"

// The dialog for one of the program's error codes (1000..1023), over `owner` (none when null).
void ShowErrorDialog(HANDLE printer, int languageIndex, int errorCode, HWND owner);

// The dialog for the calling thread's last Windows error, taken before anything else can change it, as its
// code shifted left by 16 bits.
void ShowLastErrorDialog(HANDLE printer, int languageIndex, HWND owner);

// The dialog over a window of this module, with the module's own icons and `firstInsert` in place of the
// message's "%s" (the host for 1014); answers how it ended.
DialogAnswer ShowErrorDialogOver(HWND owner, HANDLE printer, int languageIndex, int errorCode,
                                 std::u16string_view firstInsert);
