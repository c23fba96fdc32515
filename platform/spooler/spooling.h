#pragma once
// Spooling a document: StartDocPrinterW opens a job and its spool file, WritePrinter appends to it,
// EndDocPrinter (or ClosePrinter) closes it.

#include "spooler/printer_handles.h"

namespace winplat::spooler {

// Ends the handle's document, if any: closes the spool file, hands the job to its destination
// (job_delivery.h) and records the outcome. A delivered job is printed and leaves the queue with its spool
// file, unless the printer keeps printed jobs; a job that reached no destination leaves the queue too, and the
// answer says why; a job whose data failed stays, marked failed. The answer is the store's when it cannot
// record the outcome: the job then stays as it was spooled, until its program ends (abandoned_jobs.h).
DWORD end_document(PrinterHandle& handle);

}  // namespace winplat::spooler
