#pragma once
// One time-boxed query of a printer's controller through the backchannel component (jivfykcom.dll): the
// query record, the call, the results stored through the settings store, and the error dialog for a status.

#include "base/wintypes.h"
#include "ui/winuser.h"

// Asks for a connection to the printer and stores what it reports. callerToken must be
// kConnectionCallerToken. Answers 0 done, 1 failed or nothing to query, 2 cancelled or not possible,
// 8 caller not recognised.
DLLEXPORT int DoPrinterConnection(int timeoutMs, int interactive, WCHAR host[128], LPCWSTR callerToken,
                                  int languageIndex, HANDLE printer, HWND parent);
