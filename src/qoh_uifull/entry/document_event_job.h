#pragma once
// The job's side of the post-start-document event: the DEVMODE the job carries and its user name.

#include "base/wintypes.h"
#include "settings/driver_devmode.h"

// The stored form (first 3416 bytes, the rest zeroed) of the job's DEVMODE when it is one of this driver,
// else of the printer's DEVMODE when that one is; 0 when neither is.
int GetJobDevMode(HANDLE printer, DWORD jobId, DriverDevMode* copy);

// 1 when the logged-on user's name differs from the copy's UserName and replaced it; 0 otherwise.
int UpdateDevModeUserName(DriverDevMode* copy);
