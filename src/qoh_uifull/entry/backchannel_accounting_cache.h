#pragma once
// The accounting DLL's cached field definitions belong to one host: dropped when the printer's host changed.

#include "base/wintypes.h"
#include "ui/winuser.h"

// Lets the accounting DLL "jivfykxml.dll" beside this DLL delete the printer's cached accounting field
// definition file; an accounting DLL that cannot be loaded is reported through the error dialog.
void DropAccountingFieldCache(HANDLE printer, HWND parent, int languageIndex);
