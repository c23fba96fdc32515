#pragma once
// The exports of the accounting DLL, exactly these: every caller binds them by name at run time.

#include "base/wintypes.h"
#include "caldra_avail_info.h"

// Copies the user's stored accounting values (as many whole items as fit `size` units with the terminator)
// for the job: 0 when they were read, nonzero when nothing could be read (the buffer then stays).
DLLEXPORT int WINAPI GetAcctgValuesFromRegistry(HANDLE printer, LPWSTR buffer, int size);

// Removes the printer's cached accounting field definition, so that the next dialog fetches a fresh one.
DLLEXPORT void WINAPI DeleteOldXMLFile(HANDLE printer);

// Whether the printer at `host` asks for accounting: with `useSovanta`, the URL provider's enabled flag into
// `info->available` (0 only when the provider answered 0 and enabled); otherwise a download of the field
// definition decides `available`, `required`, `time` and `date` (and caches it). 0 decided; 1, 3 or 4 failed
// (CSendHTTPRequest::CheckAvailability); 1 without a record.
DLLEXPORT int WINAPI GetCaldraAvailInfo(LPCWSTR host, int useSovanta, CaldraAvailInfo* info, int languageIndex,
                                        HANDLE printer);
