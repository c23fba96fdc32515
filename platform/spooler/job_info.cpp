// Reading and controlling jobs: GetJobW, SetJobW, EnumJobsW.

#include <algorithm>

#include "spooler/abandoned_jobs.h"
#include "spooler/devmode_image.h"
#include "spooler/info_packer.h"
#include "spooler/job_store.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_store.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_calls.h"

using namespace winplat;
using namespace winplat::spooler;

namespace {

// One job as GetJobW and EnumJobsW report it: the stored record plus two facts it lacks, the job's
// place in the printer's queue and its spool file's size, both filled by read_jobs_once.
struct JobView {
  JobRecord job;
  DWORD position = 0;  // 1 for the first job of the printer
  DWORD size = 0;      // bytes spooled
};

// Any other level is refused with ERROR_INVALID_LEVEL before the store is read.
bool job_level_supported(DWORD level) { return level == 1 || level == 2; }

// The size of one record slot at the level, passed to InfoPacker for each record it lays out.
std::size_t job_info_size(DWORD level) { return level == 1 ? sizeof(JOB_INFO_1W) : sizeof(JOB_INFO_2W); }

// Builds one record and gives it to the packer at slot `index`; every string and the DEVMODE
// pointer comes from the packer. Level 2 adds the printer's print processor, driver and time
// window, the job's parameters and DEVMODE, and the spooled size.
void pack_job_info(DWORD level, const PrinterRecord& printer, const JobView& view, InfoPacker& packer,
                   std::size_t index) {
  const JobRecord& job = view.job;
  if (level == 1) {
    JOB_INFO_1W info{};
    info.JobId = job.id;
    info.pPrinterName = packer.text(printer.name);
    info.pMachineName = packer.text(job.machine);
    info.pUserName = packer.text(job.user);
    info.pDocument = packer.text(job.document);
    info.pDatatype = packer.text(job.datatype);
    info.Status = job.status;
    info.Priority = job.priority;
    info.Position = view.position;
    info.TotalPages = job.total_pages;
    info.Submitted = job.submitted;
    packer.record(index, info);
    return;
  }
  JOB_INFO_2W info{};
  info.JobId = job.id;
  info.pPrinterName = packer.text(printer.name);
  info.pMachineName = packer.text(job.machine);
  info.pUserName = packer.text(job.user);
  info.pDocument = packer.text(job.document);
  // The notify name is the submitting user; the record keeps no separate one.
  info.pNotifyName = packer.text(job.user);
  info.pDatatype = packer.text(job.datatype);
  info.pPrintProcessor = packer.text(printer.print_processor);
  info.pParameters = packer.text(job.parameters);
  info.pDriverName = packer.text(printer.driver);
  info.pDevMode = packer.devmode(job.devmode);
  info.Status = job.status;
  info.Priority = job.priority;
  info.Position = view.position;
  info.StartTime = printer.start_time;
  info.UntilTime = printer.until_time;
  info.TotalPages = job.total_pages;
  info.Size = view.size;
  info.Submitted = job.submitted;
  packer.record(index, info);
}

// The printer and its jobs as they stand, read in one go.
DWORD read_jobs_once(const PrinterHandle& handle, PrinterRecord* printer, std::vector<JobView>* views) {
  // One read transaction covers the printer and all its jobs, so positions and sizes reflect a
  // single state of the store. The vector is cleared at the start of each run of the body, so a
  // run that repeats does not append twice.
  return read_transaction([&]() -> LONG {
    views->clear();
    const LONG read = load_printer(handle.printer, printer);
    // The handle's printer has no key any more; the caller sees a bad printer name, not a missing
    // file.
    if (read == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
    if (read != ERROR_SUCCESS) return read;
    std::vector<JobRecord> jobs;
    if (const LONG listed = printer_jobs(printer->name, &jobs)) return listed;
    // Positions count from 1 in id order, the order printer_jobs returns: jobs 7, 9 and 12 get
    // positions 1, 2 and 3.
    DWORD position = 0;
    for (auto& job : jobs) {
      const DWORD size = spooled_size(job.id);
      views->push_back(JobView{std::move(job), ++position, size});
    }
    return ERROR_SUCCESS;
  });
}

// The printer and its jobs, without those whose program ended while spooling them: they go first. When they
// cannot go, they are listed as they stand.
DWORD read_jobs(const PrinterHandle& handle, PrinterRecord* printer, std::vector<JobView>* views) {
  if (const DWORD error = read_jobs_once(handle, printer, views)) return error;
  if (std::none_of(views->begin(), views->end(), [](const JobView& view) { return abandoned(view.job); })) {
    return ERROR_SUCCESS;
  }
  // If the abandoned jobs cannot be deleted, the first list stands, abandoned jobs included, and
  // the call still succeeds; otherwise the list is read again so the positions close up.
  if (delete_abandoned_jobs(printer->name) != ERROR_SUCCESS) return ERROR_SUCCESS;
  return read_jobs_once(handle, printer, views);
}

// Level 1 and 2 changes: the document name, the datatype, the priority and (level 2) the parameters and
// the DEVMODE.
DWORD apply_job_info(DWORD level, const BYTE* data, JobRecord* job) {
  if (level == 1) {
    // The caller's buffer is taken as the level's structure. A null string field or a priority of
    // 0 leaves the job's value as it was, and every check comes before any field changes, so a
    // refused call alters nothing.
    const auto& info = *reinterpret_cast<const JOB_INFO_1W*>(data);
    if (info.pDatatype && !supported_datatype(info.pDatatype)) return ERROR_INVALID_DATATYPE;
    if (info.pDocument) job->document = info.pDocument;
    if (info.Priority) job->priority = info.Priority;
    return ERROR_SUCCESS;
  }
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(data);
  if (info.pDatatype && !supported_datatype(info.pDatatype)) return ERROR_INVALID_DATATYPE;
  bool valid = false;
  // An invalid DEVMODE fails the call; an empty image keeps the job's stored DEVMODE.
  const std::vector<BYTE> devmode = devmode_image(info.pDevMode, &valid);
  if (!valid) return ERROR_INVALID_PARAMETER;
  if (info.pDocument) job->document = info.pDocument;
  if (info.pParameters) job->parameters = info.pParameters;
  if (!devmode.empty()) job->devmode = devmode;
  if (info.Priority) job->priority = info.Priority;
  return ERROR_SUCCESS;
}

// A job command; deleting and cancelling remove the job and its data.
DWORD apply_job_command(DWORD command, JobRecord* job, bool* remove) {
  // Command 0 does nothing. Restart clears the error bit and sets the restart bit; cancel and
  // delete only set *remove and leave the removal to the caller.
  switch (command) {
    case 0: break;
    case JOB_CONTROL_PAUSE: job->status |= JOB_STATUS_PAUSED; break;
    case JOB_CONTROL_RESUME: job->status &= ~JOB_STATUS_PAUSED; break;
    case JOB_CONTROL_RESTART: job->status = (job->status & ~JOB_STATUS_ERROR) | JOB_STATUS_RESTART; break;
    case JOB_CONTROL_CANCEL:
    case JOB_CONTROL_DELETE: *remove = true; break;
    default: return ERROR_INVALID_PARAMETER;
  }
  return ERROR_SUCCESS;
}

}  // namespace

// The whole list is read to find the job and its position; an id that is not among this printer's
// jobs gives ERROR_INVALID_PARAMETER. finish_packing reports the size needed in *pcbNeeded.
BOOL WINAPI GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  if (!pcbNeeded) return fail(ERROR_INVALID_PARAMETER);
  if (!job_level_supported(Level)) return fail(ERROR_INVALID_LEVEL);
  PrinterRecord printer;
  std::vector<JobView> views;
  if (const DWORD error = read_jobs(*handle, &printer, &views)) return fail(error);
  const auto view = std::find_if(views.begin(), views.end(), [&](const JobView& v) { return v.job.id == JobId; });
  if (view == views.end()) return fail(ERROR_INVALID_PARAMETER);
  InfoPacker packer(pJob, cbBuf, job_info_size(Level), 1);
  pack_job_info(Level, printer, *view, packer, 0);
  return finish_packing(packer, pcbNeeded);
}

// Level 0 means a command alone, with pJob allowed to be null. Loading, changing and then saving
// or removing all run in one write transaction, so the change is applied to the record as it was
// read; a removed job's spool file goes only after commit.
BOOL WINAPI SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  if (Level > 2) return fail(ERROR_INVALID_LEVEL);
  if (Level != 0 && !pJob) return fail(ERROR_INVALID_PARAMETER);
  const LONG result = write_removing_jobs([&](RemovedJobs& removed) -> LONG {
    JobRecord job;
    const LONG read = load_job(handle->printer, JobId, &job);
    if (read == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PARAMETER;
    if (read != ERROR_SUCCESS) return read;
    bool remove = false;
    if (Level != 0) {
      if (const DWORD error = apply_job_info(Level, pJob, &job)) return error;
    }
    if (const DWORD error = apply_job_command(Command, &job, &remove)) return error;
    return remove ? removed.remove(job.printer, job.id) : save_job(job);
  });
  return result == ERROR_SUCCESS ? TRUE : fail(result);
}

// FirstJob is a 0-based index into the queue. *pcReturned is zeroed once the pointers pass their
// check, so it reads 0 on every later failure, and it gets the count only after packing succeeds.
BOOL WINAPI EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                      LPDWORD pcbNeeded, LPDWORD pcReturned) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  if (!pcbNeeded || !pcReturned) return fail(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (!job_level_supported(Level)) return fail(ERROR_INVALID_LEVEL);
  PrinterRecord printer;
  std::vector<JobView> views;
  if (const DWORD error = read_jobs(*handle, &printer, &views)) return fail(error);
  // Both bounds are clamped: with 5 jobs, FirstJob 3 and NoJobs 10 give first 3 and count 2; a
  // FirstJob of 8 gives count 0 and an empty success.
  const std::size_t first = std::min<std::size_t>(FirstJob, views.size());
  const std::size_t count = std::min<std::size_t>(NoJobs, views.size() - first);
  InfoPacker packer(pJob, cbBuf, job_info_size(Level), count);
  for (std::size_t index = 0; index < count; ++index) {
    pack_job_info(Level, printer, views[first + index], packer, index);
  }
  if (!finish_packing(packer, pcbNeeded)) return FALSE;
  *pcReturned = static_cast<DWORD>(count);
  return TRUE;
}
