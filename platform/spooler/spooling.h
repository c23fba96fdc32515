#pragma once
// Spooling a document: StartDocPrinterW opens a job and its spool file, WritePrinter appends to it,
// EndDocPrinter (or ClosePrinter) closes it.

#include "spooler/printer_handles.h"

namespace winplat::spooler {

// Ends the handle's document, if any: closes the spool file and hands the job to its destination
// (job_delivery.h). A delivered job is printed: one printed to its output file leaves the queue unless the
// printer keeps printed jobs, one on a port stays with its data in its spool file. A job that reached no
// destination leaves the queue, and the answer says why; a job whose data failed stays, marked failed.
DWORD end_document(PrinterHandle& handle);

}  // namespace winplat::spooler
