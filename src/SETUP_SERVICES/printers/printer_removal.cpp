// Removing a queue (never one with jobs waiting to print), and the default printer.

#include <new>

#include "ports/spooler_listing.h"
#include "printers/printer_handle.h"
#include "printers/printer_services_class.h"

namespace {

enum class QueuedJobs { none, some, unreadable, noMemory };

// Every job is read: a printed job that the printer keeps waits for nothing, and one may come before a job
// that still waits.
constexpr DWORD kAllJobs = 0xFFFFFFFF;

QueuedJobs FindQueuedJobs(HANDLE printer) {
  try {
    const SpoolerListing listing =
        ListFromSpooler([printer](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
          return EnumJobsW(printer, 0, kAllJobs, 1, data, size, needed, returned);
        });
    if (listing.outcome == SpoolerListing::kFailed) return QueuedJobs::unreadable;
    const JOB_INFO_1W* jobs = listing.Records<JOB_INFO_1W>();
    for (DWORD i = 0; i < listing.count; ++i) {
      if (!(jobs[i].Status & JOB_STATUS_PRINTED)) return QueuedJobs::some;
    }
    return QueuedJobs::none;
  } catch (const std::bad_alloc&) {
    return QueuedJobs::noMemory;
  }
}

}  // namespace

bool CPrinterServices::RemovePrinter(const WCHAR* name) {
  lastError_ = kPrinterNoError;
  if (!CallerIsAdministrator()) return false;
  if (!PrinterExists(name)) {
    lastError_ = kPrinterNotInstalled;
    return false;
  }
  std::optional<std::u16string> defaultPrinter;
  if (!ReadDefaultPrinter(defaultPrinter)) return false;
  const bool wasDefault = defaultPrinter && TextsMatch(defaultPrinter->c_str(), name);
  {
    const OpenedPrinter printer(name);
    if (!printer.get()) {
      lastError_ = kPrinterSpoolerFailed;
      return false;
    }
    switch (FindQueuedJobs(printer.get())) {
      case QueuedJobs::some:
        lastError_ = kPrinterHasJobs;
        return false;
      case QueuedJobs::unreadable:
        lastError_ = kPrinterSpoolerFailed;  // the removal goes on
        break;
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
    const std::int32_t jobsError = lastError_;
    const Owned<PrinterList> remaining = EnumerateLocalPrinters(false);
    if (!remaining) {
      lastError_ = kPrinterNoNewDefault;
      return false;
    }
    lastError_ = jobsError;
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
  return SetDefaultPrinterW(name);
}
