/*
 * Keeps each job's record as values of a registry key under its printer, and finds its spool file
 * by the job's id. load_job reads all the values in one call and fills in defaults for any that
 * are missing; save_job writes every field, and the narrow savers update one value of a key that
 * already exists. Removal happens in two phases: RemovedJobs collects the ids whose keys were
 * deleted inside write_removing_jobs' transaction, and their spool files are deleted only after
 * that transaction commits. printer_jobs turns the Jobs key's numeric subkey names into records
 * sorted by id, and allocate_job_id hands out ids from a counter kept in the Printers key.
 */
#include "spooler/job_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

#include "base/winplat.h"
#include "registry/registry.h"
#include "spooler/devmode_image.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_seams.h"
#include "spooler/store_paths.h"

namespace winplat::spooler {
namespace {

// The counter's value name under the Printers key; it holds the next id to hand out, not the last
// one given.
constexpr std::u16string_view kNextJobId = u"NextJobId";

// A SYSTEMTIME is stored as its raw bytes; time_of reads back only an image of exactly that size,
// and anything else gives an all-zero time.
std::vector<BYTE> time_image(const SYSTEMTIME& time) {
  std::vector<BYTE> image(sizeof(time));
  std::memcpy(image.data(), &time, sizeof(time));
  return image;
}

SYSTEMTIME time_of(const std::optional<std::vector<BYTE>>& image) {
  SYSTEMTIME time{};
  if (image && image->size() == sizeof(time)) std::memcpy(&time, image->data(), sizeof(time));
  return time;
}

// Lowest byte first, whatever the host's byte order: 0x0102 becomes 02 01 00 00 00 00 00 00,
// written as REG_QWORD.
std::array<BYTE, sizeof(std::uint64_t)> process_start_image(std::uint64_t start) {
  std::array<BYTE, sizeof(start)> image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(start >> (8 * i));
  return image;
}

// A missing image or one of any other size reads as 0, the same as "not recorded".
std::uint64_t process_start_of(const std::optional<std::vector<BYTE>>& image) {
  std::uint64_t start = 0;
  if (!image || image->size() != sizeof(start)) return 0;
  for (std::size_t i = 0; i < sizeof(start); ++i) start |= std::uint64_t{(*image)[i]} << (8 * i);
  return start;
}

LONG open_job(std::u16string_view printer, DWORD job_id, RegistryKey* key) {
  return RegistryKey::open(Hive::local_machine, job_key(printer, job_id), key);
}

}  // namespace

// An absent counter reads as 1, and so does a stored 0, so 0 is never handed out; e.g. a stored 41
// returns 41 and stores 42, and DWORD max returns max and wraps the counter to 1. A return of 0
// means the key could not be created or the counter could not be written.
DWORD allocate_job_id() {
  RegistryKey key;
  if (RegistryKey::create(Hive::local_machine, kPrintersKey, &key) != ERROR_SUCCESS) return 0;
  DWORD id = key.dword(kNextJobId).value_or(1);
  if (id == 0) id = 1;
  const DWORD next = id == std::numeric_limits<DWORD>::max() ? 1 : id + 1;
  return key.set_dword(kNextJobId, next) == ERROR_SUCCESS ? id : 0;
}

LONG load_job(std::u16string_view printer, DWORD job_id, JobRecord* job) {
  // When take_job_read_failure yields a result, that result is returned and nothing is read.
  if (const auto failure = take_job_read_failure(printer)) return *failure;
  // Id 0 is never allocated, so no key is looked up for it.
  if (job_id == 0) return ERROR_FILE_NOT_FOUND;
  std::vector<registry::NamedValue> values;  // one read for the whole record
  if (const LONG result = read_key_values(Hive::local_machine, job_key(printer, job_id), &values)) return result;
  const KeyValues key(std::move(values));
  job->id = job_id;
  // Missing values take defaults: the printer from the argument, datatype RAW, priority 1, and
  // empty or 0 for the rest. Output File stays empty (nullopt) when not stored, which sends
  // deliver_job to the port.
  job->printer = key.text(u"Printer").value_or(std::u16string(printer));
  job->document = key.text(u"Document").value_or(u"");
  job->datatype = key.text(u"Datatype").value_or(u"RAW");
  job->parameters = key.text(u"Parameters").value_or(u"");
  job->output_file = key.text(u"Output File");
  job->user = key.text(u"User").value_or(u"");
  job->machine = key.text(u"Machine").value_or(u"");
  job->devmode = stored_devmode(key.binary(u"DevMode"));
  job->status = key.dword(u"Status").value_or(0);
  job->priority = key.dword(u"Priority").value_or(1);
  job->total_pages = key.dword(u"TotalPages").value_or(0);
  job->submitted = time_of(key.binary(u"Submitted"));
  job->process_id = key.dword(u"ProcessId").value_or(0);
  job->process_start = process_start_of(key.binary(u"ProcessStart"));
  return ERROR_SUCCESS;
}

// Creates the key if it is missing and writes every field; every setter in the list runs, and
// first_failure returns the first one that did not succeed. An empty DEVMODE removes the stored
// value instead of storing an empty binary.
LONG save_job(const JobRecord& job) {
  RegistryKey key;
  const LONG result = RegistryKey::create(Hive::local_machine, job_key(job.printer, job.id), &key);
  if (result != ERROR_SUCCESS) return result;
  return first_failure({
      key.set_text(u"Printer", job.printer),
      key.set_text(u"Document", job.document),
      key.set_text(u"Datatype", job.datatype),
      key.set_text(u"Parameters", job.parameters),
      key.set_optional_text(u"Output File", job.output_file),
      key.set_text(u"User", job.user),
      key.set_text(u"Machine", job.machine),
      job.devmode.empty() ? key.remove_value(u"DevMode") : key.set_binary(u"DevMode", job.devmode),
      key.set_dword(u"Status", job.status),
      key.set_dword(u"Priority", job.priority),
      key.set_dword(u"TotalPages", job.total_pages),
      key.set_binary(u"Submitted", time_image(job.submitted)),
      key.set_dword(u"ProcessId", job.process_id),
      key.set(u"ProcessStart", REG_QWORD, process_start_image(job.process_start)),
  });
}

// Both savers open the key rather than create it, so a status or page count that arrives after the
// job was removed does not bring its key back; the open's failure is returned.
LONG save_job_status(std::u16string_view printer, DWORD job_id, DWORD status) {
  RegistryKey key;
  const LONG result = open_job(printer, job_id, &key);
  return result == ERROR_SUCCESS ? key.set_dword(u"Status", status) : result;
}

LONG save_job_pages(std::u16string_view printer, DWORD job_id, DWORD total_pages) {
  RegistryKey key;
  const LONG result = open_job(printer, job_id, &key);
  return result == ERROR_SUCCESS ? key.set_dword(u"TotalPages", total_pages) : result;
}

// The id is kept only when the key tree was deleted, so a failed removal leaves the job's spool
// file in place.
LONG RemovedJobs::remove(std::u16string_view printer, DWORD job_id) {
  const LONG result = delete_key_tree(Hive::local_machine, job_key(printer, job_id));
  if (result == ERROR_SUCCESS) ids_.push_back(job_id);
  return result;
}

// Ids are cleared at the start of each run, so only the run that commits decides which spool files
// go. Failures to delete a file, and paths map_path cannot map, are ignored; the result stays
// ERROR_SUCCESS.
LONG write_removing_jobs(const std::function<LONG(RemovedJobs&)>& body) {
  RemovedJobs removed;
  const LONG result = write_transaction([&] {
    removed.ids_.clear();  // a run the store repeats removes them again
    return body(removed);
  });
  if (result != ERROR_SUCCESS) return result;
  for (const DWORD id : removed.ids_) {
    if (const auto file = map_path(spool_file(id))) {
      std::error_code ec;
      std::filesystem::remove(*file, ec);
    }
  }
  return ERROR_SUCCESS;
}

LONG printer_jobs(std::u16string_view printer, std::vector<JobRecord>* jobs) {
  jobs->clear();
  RegistryKey key;
  std::vector<std::u16string> subkeys;
  LONG result = RegistryKey::open(Hive::local_machine, jobs_key(printer), &key);
  if (result == ERROR_SUCCESS) result = key.read_subkey_names(&subkeys);
  // No jobs key: the printer never had a job, or it went with its printer.
  if (result == ERROR_FILE_NOT_FOUND || result == ERROR_KEY_DELETED) return ERROR_SUCCESS;
  if (result != ERROR_SUCCESS) return result;
  for (const auto& subkey : subkeys) {
    DWORD id = 0;
    const std::string digits = to_utf8(subkey);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // Only names made entirely of decimal digits that fit a DWORD are jobs: "12a", or a number
    // past DWORD max, is skipped.
    if (error != std::errc() || end != digits.data() + digits.size()) continue;  // not a job's key
    JobRecord job;
    const LONG read = load_job(printer, id, &job);
    if (read == ERROR_FILE_NOT_FOUND) continue;  // deleted since the names were read
    if (read != ERROR_SUCCESS) return read;
    jobs->push_back(std::move(job));
  }
  // Sorting by number puts job 9 before job 10, where ordering by name would put "10" first.
  std::sort(jobs->begin(), jobs->end(), [](const JobRecord& a, const JobRecord& b) { return a.id < b.id; });
  return ERROR_SUCCESS;
}

// A missing or unmappable spool file counts as 0 bytes; a size above DWORD max is clamped to DWORD
// max.
DWORD spooled_size(DWORD job_id) {
  const auto file = map_path(spool_file(job_id));
  std::error_code ec;
  const auto size = file ? std::filesystem::file_size(*file, ec) : 0;
  if (ec) return 0;
  return size > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max() : static_cast<DWORD>(size);
}

}  // namespace winplat::spooler
