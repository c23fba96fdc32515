#pragma once
// Print jobs: a job is a key under its printer's Jobs key, named by its id; its data is the spool file
// named by the same id in the spool folder. Job ids count up machine-wide.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"

namespace winplat::spooler {

struct JobRecord {
  DWORD id = 0;
  std::u16string printer;
  std::u16string document;
  std::u16string datatype;
  std::u16string parameters;
  std::optional<std::u16string> output_file;
  std::u16string user;
  std::u16string machine;
  std::vector<BYTE> devmode;
  DWORD status = 0;
  DWORD priority = 1;
  DWORD total_pages = 0;
  SYSTEMTIME submitted{};
  // The program that spools the job: its process id and start time (0 when not recorded).
  DWORD process_id = 0;
  std::uint64_t process_start = 0;
};

// A fresh job id (never 0); call inside a write transaction, so that no two processes get the same.
DWORD allocate_job_id();
// The job's record: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when its printer has no such job (or there is no such
// printer), else the store's failure, which is never taken for a job that went.
LONG load_job(std::u16string_view printer, DWORD job_id, JobRecord* job);
LONG save_job(const JobRecord& job);
LONG save_job_status(std::u16string_view printer, DWORD job_id, DWORD status);
LONG save_job_pages(std::u16string_view printer, DWORD job_id, DWORD total_pages);

// The jobs a write transaction removes: their records go inside it, their spool files once it has committed,
// so that a transaction that fails, or runs again, never leaves a listed job without its data.
class RemovedJobs {
 public:
  // The store's result of removing the record.
  [[nodiscard]] LONG remove(std::u16string_view printer, DWORD job_id);

 private:
  friend LONG write_removing_jobs(const std::function<LONG(RemovedJobs&)>& body);
  std::vector<DWORD> ids_;
};

// Runs `body` as one write transaction (registry_key.h); once it has committed, the spool files of the jobs
// it removed go. The store's result.
LONG write_removing_jobs(const std::function<LONG(RemovedJobs&)>& body);

// The printer's jobs in the order they were submitted: ERROR_SUCCESS, else the store's failure. A job whose
// record cannot be read fails the whole list, never leaving it as if the job were not there.
LONG printer_jobs(std::u16string_view printer, std::vector<JobRecord>* jobs);
// Bytes in the job's spool file.
DWORD spooled_size(DWORD job_id);

}  // namespace winplat::spooler
