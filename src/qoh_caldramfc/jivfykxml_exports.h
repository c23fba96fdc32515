#pragma once
// The exports of the accounting DLL, exactly these: every caller binds them by name at run time.

#include "base/wintypes.h"

// Copies the user's stored accounting values (as many whole items as fit `size` units with the terminator)
// for the job: 0 when they were read, nonzero when nothing could be read (the buffer then stays).
DLLEXPORT int WINAPI GetAcctgValuesFromRegistry(HANDLE printer, LPWSTR buffer, int size);

// Removes the printer's cached accounting field definition, so that the next dialog fetches a fresh one.
DLLEXPORT void WINAPI DeleteOldXMLFile(HANDLE printer);
