#pragma once
// The spooler's document events for a job: at the start of a document the job hand-off to the outside
// program, right after the spooler created the job its answer and the job parameter string, and at an
// abort the release of the hand-off.

#include <string>

#include "base/wintypes.h"
#include "gdi/wingdi.h"

// The export: STARTDOC (input: the address of the application's DOCINFOW pointer), STARTDOCPOST (input:
// the job id; the job parameter string is stored in the job when it is not empty) and ABORTDOC; other
// events do nothing. Always DOCUMENTEVENT_SUCCESS.
DLLEXPORT int DrvDocumentEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);

// Creates the hand-off block and runs the hand-off program when the job needs job information and does
// not go to a file; for the server model, only a job that goes to a file gets a block, and no program.
// Answers 1.
int OnStartDoc(HANDLE printer, const DOCINFOW* const* docInfo);

// The job parameter string of the job: the backchannel items, the logged-on user, the hand-off answer
// (or its cancellation of the job) and the colour-feel switch; releases the hand-off block.
void OnStartDocPost(HANDLE printer, DWORD jobId, std::u16string& jobParameters);

// Releases the hand-off block of an aborted document.
void OnAbortDoc(HANDLE printer);
