#pragma once
// The exports of the accounting DLL, exactly these: every caller binds them by name at run time.

#include "base/wintypes.h"
#include "caldra_acctg_info.h"
#include "caldra_avail_info.h"
#include "queue_records.h"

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

// The accounting dialog for the printer at `host`, from the user preferences. With `useSovanta` the URL
// provider's stamp check first (its failure: the box of texts 3215 and 6283, and no dialog). The dialog's
// fall-back flag: 1 when the caller shows its own basic accounting dialog, else 0.
DLLEXPORT int WINAPI ShowCaldraDialog(LPCWSTR host, HANDLE printer, int languageIndex, LPCWSTR helpFile,
                                      int useSovanta, LPCWSTR userName, int reportErrors, HWND owner);

// The print-time question: how the job's accounting values go with it (`info->mode`, with the stored identities
// or the separate file's limits), asking the user in the accounting dialog when values are missing. 0 go on
// with the job, 1 the user cancelled.
DLLEXPORT int WINAPI GetCaldraAcctgInfo(LPCWSTR host, CaldraAcctgInfo* info, int languageIndex, LPVOID unused,
                                        HANDLE printer);

// Fetches the queue capability document from the URL the provider gives for the two values, and parses it into
// `caps`: 1 failure (no record, no provider, a URL that is not http, a failed download), 5 no connection, else
// the parse's answer (CXMLParser::ParseQueueCaps; 0 when the document does not load). Boxes only with
// `showErrors`.
DLLEXPORT int WINAPI GetQueueCaps(HANDLE printer, INT_PTR first, INT_PTR second, QueueCapsInfo* caps, int showErrors,
                                  int languageIndex);

// Refreshes the held flag and status code of `status` from the provider: 0 something changed, -1 nothing did, 1
// failure (the box's texts from `languageDll` with `showErrors`).
DLLEXPORT int WINAPI GetQueueStatusUpdate(HANDLE printer, HMODULE languageDll, INT_PTR first, INT_PTR second,
                                          QueueStatusInfo* status, int showErrors);

// The text of the first "token" element of the XML into a buffer of 300 units: 0 found and fitting, else 1
// with the buffer untouched.
DLLEXPORT int WINAPI GetTokenFromXML(LPCWSTR xml, LPWSTR token);

// The same for the first "doRequestResult" element and a buffer of 1000 units.
DLLEXPORT int WINAPI GetResponseFromXML(LPCWSTR xml, LPWSTR response);
