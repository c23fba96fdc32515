// Removing a queue (never one with jobs), and the default printer.

#include "printers/printer_handle.h"
#include "printers/printer_services_class.h"
#include "printers/queued_jobs.h"

bool CPrinterServices::RemovePrinter(const WCHAR* name) {
  lastError_ = kPrinterNoError;
  if (!CallerIsAdministrator()) return false;
  if (!PrinterExists(name)) {
    lastError_ = kPrinterNotInstalled;
    return false;
  }
  std::optional<std::u16string> defaultPrinter;
  // The default printer is read before the deletion, while the spooler can still name this printer
  // as the default.
  if (!ReadDefaultPrinter(defaultPrinter)) return false;
  const bool wasDefault = defaultPrinter && TextsMatch(defaultPrinter->c_str(), name);
  {
    const OpenedPrinter printer(name);
    if (!printer.get()) {
      lastError_ = kPrinterSpoolerFailed;
      return false;
    }
    switch (HasQueuedJobs(printer.get())) {
      case QueuedJobs::some:
        lastError_ = kPrinterHasJobs;
        return false;
      case QueuedJobs::unreadable:
        lastError_ = kPrinterSpoolerFailed;  // the removal goes on
        break;
      // As with unreadable jobs, the removal goes on with the error kept.
      case QueuedJobs::noMemory:
        lastError_ = kPrinterNoMemory;
        break;
      case QueuedJobs::none:
        break;
    }
    if (!DeletePrinter(printer.get())) {
      lastError_ = kPrinterNotDeleted;
      return false;
    }
  }
  if (wasDefault) {
    // EnumerateLocalPrinters resets lastError_, so the error from the job check (7 or 2) is saved
    // here and restored after the listing.
    const std::int32_t jobsError = lastError_;
    const Owned<PrinterList> remaining = EnumerateLocalPrinters(false);
    if (!remaining) {
      lastError_ = kPrinterNoNewDefault;
      return false;
    }
    lastError_ = jobsError;
    // The first remaining printer in spooler order becomes the default; with none left, no default
    // is set.
    if (remaining->GetCount() > 0) SetDefaultPrinterW(remaining->GetAt(0)->GetName());
  }
  return true;
}

BOOL CPrinterServices::SetPrinterAsDefault(const WCHAR* name) {
  lastError_ = kPrinterNoError;
  if (!PrinterExists(name)) {
    lastError_ = kPrinterNotInstalled;
    return FALSE;
  }
  // SetDefaultPrinterW's result is returned as is, and lastError_ is not set when it fails.
  return SetDefaultPrinterW(name);
}
