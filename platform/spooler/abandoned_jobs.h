#pragma once
// Jobs whose program went away while it spooled them. Windows deletes the unfinished job of a printing
// program that ends, as the program's printer handle runs down; nothing here sees a process end, so the
// spooler looks when it starts and whenever a printer's jobs are read.

#include <string_view>

#include "base/wintypes.h"
#include "spooler/job_store.h"

namespace winplat::spooler {

// Whether the job is still being spooled by a program that has ended: no process of its id runs, or one
// that started at another time. A job that records no program is never abandoned.
bool abandoned(const JobRecord& job);

// Deletes the printer's abandoned jobs with their spool files; the store's result.
LONG delete_abandoned_jobs(std::u16string_view printer);

// The spooler starts: every printer's abandoned jobs go.
void delete_abandoned_jobs_of_every_printer();

}  // namespace winplat::spooler
