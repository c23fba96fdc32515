#pragma once
// Spooling a document: StartDocPrinterW opens a job and its spool file, WritePrinter appends to it,
// EndDocPrinter (or ClosePrinter) closes it.

#include "spooler/printer_handles.h"

namespace winplat::spooler {

// Ends the handle's document, if any: closes the spool file and records the job as spooled; a job printed to
// its output file leaves the queue unless the printer keeps printed jobs.
void end_document(PrinterHandle& handle);

}  // namespace winplat::spooler
