/*
 * Asks the spooler for at most one job of a printer's queue and turns the listing into a
 * QueuedJobs answer, with a failed allocation reported as noMemory.
 */
#include "printers/queued_jobs.h"

#include <new>

#include "ports/spooler_listing.h"
#include "spooler/winspool.h"

QueuedJobs HasQueuedJobs(HANDLE printer) {
  try {
    const SpoolerListing listing =
        ListFromSpooler([printer](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
          return EnumJobsW(printer, 0, 1, 1, data, size, needed, returned);
        });
    if (listing.Unreadable()) return QueuedJobs::unreadable;
    return listing.count ? QueuedJobs::some : QueuedJobs::none;
  } catch (const std::bad_alloc&) {
    return QueuedJobs::noMemory;
  }
}
