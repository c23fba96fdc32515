#pragma once
// The time limit of one definition download (send, status and body together): HKEY_LOCAL_MACHINE
// "SOFTWARE\Nimbel\Jiv Fyk", DWORD "AccountingDownloadTimeout" in milliseconds; absent or 0 means two minutes.

#include "base/wintypes.h"

inline constexpr DWORD kDefaultAccountingDownloadTimeoutMs = 120000;
DWORD AccountingDownloadTimeoutMs();
