#pragma once
// A job through the driver: document, page and band entries, the page reset and the job's opening and
// closing framing in the print stream.

#include "device/pdev.h"

BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR document_name, DWORD job_id);
BOOL DrvEndDoc(SURFOBJ* surface, FLONG flags);
BOOL DrvStartPage(SURFOBJ* surface);
BOOL DrvSendPage(SURFOBJ* surface);
BOOL DrvStartBanding(SURFOBJ* surface, POINTL* origin);
BOOL DrvNextBand(SURFOBJ* surface, POINTL* origin);
void ResetPageState(PDEV* pdev);

// The job ticket or older header the DEVMODE asks for: 1 written or nothing to write, 0 failed.
// `parameter_text` is the rest of the job parameter string in tagged form, or null.
int WriteJobHeader(PDEV* pdev, const char16_t* document_name, const char16_t* parameter_text);
// The job's end line, when a ticket opened the job. Answers 1.
int WriteJobTrailer(PDEV* pdev);
