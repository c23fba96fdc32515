#pragma once
// The error dialog for the status of a printer query.

#include "base/wintypes.h"
#include "ui/afxstr.h"
#include "ui/winuser.h"

// Shows the error of the error table that the status stands for, with the host (and for a model that
// differs, the printer's driver name) as its texts. Except for the connection export, the dialog offers its
// check box where the status allows it, and a tick at OK turns automatic updates off for this user where the
// status says so.
void ReportBackchannelStatus(int status, const CString& host, int fromConnectionExport, int languageIndex,
                             HANDLE printer, HWND parent);
