#pragma once
// A job through the driver: document, page and band entries, the page reset and the job parameters.

#include "device/pdev.h"

BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR document_name, DWORD job_id);
BOOL DrvEndDoc(SURFOBJ* surface, FLONG flags);
BOOL DrvStartPage(SURFOBJ* surface);
BOOL DrvSendPage(SURFOBJ* surface);
BOOL DrvStartBanding(SURFOBJ* surface, POINTL* origin);
BOOL DrvNextBand(SURFOBJ* surface, POINTL* origin);
void ResetPageState(PDEV* pdev);
