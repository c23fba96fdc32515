// Jobs from StartDocPrinterW to EndDocPrinter.

#include "spooler/spooling.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "base/process_identity.h"
#include "base/seams.h"
#include "base/time.h"
#include "base/winplat.h"
#include "spooler/job_delivery.h"
#include "spooler/job_store.h"
#include "spooler/printer_store.h"
#include "spooler/registry_key.h"
#include "spooler/spooler.h"
#include "spooler/spooler_calls.h"
#include "spooler/spooler_seams.h"
#include "spooler/store_paths.h"

using namespace winplat;
using namespace winplat::spooler;

namespace {

// Writes all bytes; false with errno set when the file refuses them.
bool write_all(int fd, const BYTE* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// Whether the job's spool file was removed meanwhile (the job was deleted or cancelled).
bool spool_file_removed(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_nlink == 0;
}

void mark_failed(const PrinterHandle& handle, SpoolingDocument& document) {
  document.failed = true;
  write_transaction([&]() -> LONG {
    JobRecord job;
    const LONG read = load_job(handle.printer, document.job_id, &job);
    return read == ERROR_SUCCESS ? save_job_status(handle.printer, job.id, job.status | JOB_STATUS_ERROR) : read;
  });
}

// Takes the document off the handle and closes its spool file; a page left open ends with it.
SpoolingDocument take_document(PrinterHandle& handle) {
  SpoolingDocument document = *handle.document;
  handle.document.reset();
  ::close(document.fd);
  if (document.page_open) {
    document.page_open = false;
    ++document.pages;
  }
  return document;
}

// The job to deliver and the port its printer prints on: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when the job
// was deleted, alone or with its printer, else the store's failure.
LONG read_delivery(std::u16string_view printer_name, DWORD job_id, JobRecord* job, std::u16string* port) {
  return read_transaction([&]() -> LONG {
    PrinterRecord printer;
    LONG result = load_job(printer_name, job_id, job);
    if (result == ERROR_SUCCESS) result = load_printer(printer_name, &printer);
    if (result == ERROR_SUCCESS) *port = printer.port;
    return result;
  });
}

// The job StartDocPrinterW opens: the document, the datatype and the DEVMODE of the handle or printer.
JobRecord new_job(const PrinterHandle& handle, const PrinterRecord& printer, const DOC_INFO_1W& info) {
  JobRecord job;
  job.printer = printer.name;
  job.document = text_of(info.pDocName).value_or(u"");
  job.datatype = u"RAW";
  job.output_file = nonempty_text_of(info.pOutputFile);
  job.user = seams::user_name();
  job.machine = u"\\\\" + computer_name();
  if (!handle.devmode.empty()) {
    job.devmode = handle.devmode;
  } else {
    const std::vector<BYTE> user_devmode = load_user_devmode(printer.name);
    job.devmode = user_devmode.empty() ? printer.devmode : user_devmode;
  }
  job.status = JOB_STATUS_SPOOLING;
  // The spooler deletes the job when its program ends before the document does (abandoned_jobs.h).
  job.process_id = static_cast<DWORD>(identity::own_pid());
  job.process_start = identity::own_start_time();
  job.priority = std::max<DWORD>(printer.default_priority, MIN_PRIORITY);
  GetSystemTime(&job.submitted);
  return job;
}

}  // namespace

namespace winplat::spooler {

DWORD end_document(PrinterHandle& handle) {
  std::lock_guard lock(handle.mutex);
  if (!handle.document) return ERROR_SUCCESS;
  if (spool_file_removed(handle.document->fd)) {  // the job was deleted while it was spooled
    take_document(handle);
    return ERROR_SUCCESS;
  }
  JobRecord job;
  std::u16string port;
  if (!handle.document->failed) {
    const LONG read = read_delivery(handle.printer, handle.document->job_id, &job, &port);
    if (read == ERROR_FILE_NOT_FOUND) {  // deleted meanwhile, alone or with its printer
      take_document(handle);
      return ERROR_SUCCESS;
    }
    // Nothing is known of the job: the document stays as it was, for another end, an abort or the close.
    if (read != ERROR_SUCCESS) return read;
  }
  const SpoolingDocument document = take_document(handle);

  // The data is delivered once, outside the transaction that records the outcome, which the store runs again
  // when it was busy. A job whose data failed is not delivered: it stays, marked failed, for the user to see.
  const std::optional<DWORD> delivered =
      document.failed ? std::nullopt : std::optional<DWORD>(deliver_job(job, port));

  // A delivered job has printed: it leaves the queue with its data unless the printer keeps printed jobs. A
  // job that reached no destination leaves it too, since nothing would ever print it, and the answer says why.
  const LONG recorded = write_removing_jobs([&](RemovedJobs& removed) -> LONG {
    JobRecord stored;
    LONG result = load_job(handle.printer, document.job_id, &stored);
    if (result == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    PrinterRecord printer;
    if (result == ERROR_SUCCESS) result = load_printer(handle.printer, &printer);
    if (result != ERROR_SUCCESS) return result;
    stored.status &= ~JOB_STATUS_SPOOLING;
    stored.total_pages = document.pages;
    const bool kept = printer.attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS;
    const bool printed = delivered == ERROR_SUCCESS;
    if (printed && kept) stored.status |= JOB_STATUS_PRINTED;
    const bool stays = !delivered || (printed && kept);
    result = stays ? save_job(stored) : removed.remove(handle.printer, stored.id);
    return take_job_ending_failure(handle.printer).value_or(result);
  });
  if (recorded != ERROR_SUCCESS) return recorded;
  return delivered.value_or(ERROR_SUCCESS);
}

void close_document(PrinterHandle& handle) {
  if (end_document(handle) == ERROR_SUCCESS) return;
  std::lock_guard lock(handle.mutex);
  if (handle.document) take_document(handle);
}

std::filesystem::path spool_file_path(DWORD job_id) {
  return map_path(spool_file(job_id)).value_or(std::filesystem::path());
}

}  // namespace winplat::spooler

DWORD WINAPI StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return 0;
  if (Level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!pDocInfo) return fail(ERROR_INVALID_PARAMETER);
  const auto& info = *reinterpret_cast<const DOC_INFO_1W*>(pDocInfo);
  const auto datatype = info.pDatatype ? text_of(info.pDatatype) : handle->datatype;
  if (datatype && !supported_datatype(*datatype)) return fail(ERROR_INVALID_DATATYPE);

  std::lock_guard lock(handle->mutex);
  if (handle->document) return fail(ERROR_INVALID_PRINTER_STATE);
  const auto printer = load_printer(handle->printer);
  if (!printer) return fail(ERROR_INVALID_PRINTER_NAME);
  // Windows asks for the file's name here; nobody is asked on this machine, and the answer is that of a
  // question left unanswered.
  if (is_print_to_file_port(printer->port) && !nonempty_text_of(info.pOutputFile)) return fail(ERROR_CANCELLED);
  JobRecord job = new_job(*handle, *printer, info);
  int fd = -1;
  const LONG result = write_transaction([&]() -> LONG {
    job.id = allocate_job_id();
    const auto file = map_path(spool_file(job.id));
    if (job.id == 0 || !file) return ERROR_GEN_FAILURE;
    fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return ERROR_CANTWRITE;
    const LONG saved = save_job(job);
    if (saved != ERROR_SUCCESS) {
      ::close(fd);
      ::unlink(file->c_str());
    }
    return saved;
  });
  if (result != ERROR_SUCCESS) return fail(result);
  handle->document = SpoolingDocument{job.id, fd, 0, job_write_limit(printer->name), false, false, 0};
  return job.id;
}

BOOL WINAPI StartPagePrinter(HANDLE hPrinter) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  std::lock_guard lock(handle->mutex);
  if (!handle->document) return fail(ERROR_SPL_NO_STARTDOC);
  handle->document->page_open = true;
  return TRUE;
}

BOOL WINAPI EndPagePrinter(HANDLE hPrinter) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  std::lock_guard lock(handle->mutex);
  if (!handle->document) return fail(ERROR_SPL_NO_STARTDOC);
  SpoolingDocument& document = *handle->document;
  if (document.page_open) {
    document.page_open = false;
    ++document.pages;
    write_transaction([&] { return save_job_pages(handle->printer, document.job_id, document.pages); });
  }
  return TRUE;
}

BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  if (!pcWritten || (!pBuf && cbBuf > 0)) return fail(ERROR_INVALID_PARAMETER);
  *pcWritten = 0;
  std::lock_guard lock(handle->mutex);
  if (!handle->document) return fail(ERROR_SPL_NO_STARTDOC);
  SpoolingDocument& document = *handle->document;
  if (spool_file_removed(document.fd)) return fail(ERROR_PRINT_CANCELLED);
  if (document.failed) return fail(ERROR_WRITE_FAULT);
  DWORD accepted = cbBuf;
  if (document.limit) {
    const std::uint64_t room = *document.limit > document.written ? *document.limit - document.written : 0;
    accepted = static_cast<DWORD>(std::min<std::uint64_t>(cbBuf, room));
  }
  if (!write_all(document.fd, static_cast<const BYTE*>(pBuf), accepted)) {
    const DWORD error = errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
    mark_failed(*handle, document);
    return fail(error);
  }
  document.written += accepted;
  *pcWritten = accepted;
  if (accepted == cbBuf) return TRUE;
  // The job's data ends at the limit: this write reports what went in, later ones fail.
  mark_failed(*handle, document);
  return accepted > 0 ? TRUE : fail(ERROR_WRITE_FAULT);
}

BOOL WINAPI EndDocPrinter(HANDLE hPrinter) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  {
    std::lock_guard lock(handle->mutex);
    if (!handle->document) return fail(ERROR_SPL_NO_STARTDOC);
  }
  const DWORD delivered = end_document(*handle);
  return delivered == ERROR_SUCCESS ? TRUE : fail(delivered);
}

BOOL WINAPI AbortPrinter(HANDLE hPrinter) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  std::lock_guard lock(handle->mutex);
  if (!handle->document) return fail(ERROR_SPL_NO_STARTDOC);
  const DWORD job_id = take_document(*handle).job_id;
  write_removing_jobs([&](RemovedJobs& removed) -> LONG {
    JobRecord job;
    const LONG read = load_job(handle->printer, job_id, &job);
    return read == ERROR_SUCCESS ? removed.remove(handle->printer, job_id) : read;
  });
  return TRUE;
}
