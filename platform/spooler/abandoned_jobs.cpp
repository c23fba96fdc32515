#include "spooler/abandoned_jobs.h"

#include "base/process_identity.h"
#include "spooler/printer_store.h"
#include "spooler/winspool.h"

namespace winplat::spooler {
namespace {

// Checked again inside the transaction that removes: a job may have ended meanwhile.
LONG remove_abandoned(std::u16string_view printer, RemovedJobs& removed) {
  std::vector<JobRecord> jobs;
  if (const LONG listed = printer_jobs(printer, &jobs)) return listed;
  for (const JobRecord& job : jobs) {
    if (!abandoned(job)) continue;
    if (const LONG result = removed.remove(printer, job.id)) return result;
  }
  return ERROR_SUCCESS;
}

}  // namespace

bool abandoned(const JobRecord& job) {
  if (!(job.status & JOB_STATUS_SPOOLING) || job.process_id == 0 || job.process_start == 0) return false;
  return !identity::alive(static_cast<pid_t>(job.process_id), job.process_start);
}

LONG delete_abandoned_jobs(std::u16string_view printer) {
  return write_removing_jobs([&](RemovedJobs& removed) { return remove_abandoned(printer, removed); });
}

void delete_abandoned_jobs_of_every_printer() {
  write_removing_jobs([](RemovedJobs& removed) -> LONG {
    for (const auto& printer : printer_names()) {
      if (const LONG result = remove_abandoned(printer, removed)) return result;
    }
    return ERROR_SUCCESS;
  });
}

}  // namespace winplat::spooler
