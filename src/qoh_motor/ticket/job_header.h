#pragma once
// What opens a job in the print stream: the job ticket, or the clear-text header of older models.

#include "device/pdev.h"

// 1 written, 0 not written (then nothing at all was written). `parameter_text` is the rest of the job
// parameter string in tagged form, or null.
int WriteJobTicket(PDEV* pdev, const char16_t* document_name, int kind, const char16_t* parameter_text);
// Whether a ticket of this job is framed by "*JivJobBegin" and "*JivJobData": a written ticket (answer 1) of
// a framed job is the one that the job-end line must close.
bool IsTicketFramed(const PDEV& pdev);
int WriteRcfHeader(PDEV* pdev);
