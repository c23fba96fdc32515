#pragma once
// Spooling a document: StartDocPrinterW opens a job and its spool file, WritePrinter appends to it,
// EndDocPrinter (or ClosePrinter) closes it.

#include "spooler/printer_handles.h"

namespace winplat::spooler {

// Ends the handle's document, if any: closes the spool file, hands the job to its destination
// (job_delivery.h) and records the outcome. A delivered job is printed and leaves the queue with its spool
// file, unless the printer keeps printed jobs; a job that reached no destination leaves the queue too, and the
// answer says why; a job whose data failed stays, marked failed; a job deleted meanwhile, alone or with its
// printer, ends quietly. A store that cannot be read takes nothing: the answer is the store's, and the
// document stays on the handle as it was, for another end or an abort. A store that cannot record the outcome
// answers its failure, and the job stays as it was spooled, until its program ends (abandoned_jobs.h).
DWORD end_document(PrinterHandle& handle);

// Ends the document of a handle that closes, as end_document does. Where a store that cannot be read left the
// document, its spool file closes all the same: the handle goes, and the job stays as it was spooled until its
// program ends.
void close_document(PrinterHandle& handle);

}  // namespace winplat::spooler
