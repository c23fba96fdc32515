#include "spooler/job_delivery.h"

#include <filesystem>
#include <system_error>

#include "base/file_paths.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "spooler/store_paths.h"

namespace winplat::spooler {
namespace {

constexpr std::u16string_view kPrintToFilePort = u"FILE:";

DWORD copy_to_output_file(const JobRecord& job) {
  const auto source = map_path(spool_file(job.id));
  const auto target = map_path(*job.output_file);
  if (!source || !target) return ERROR_PATH_NOT_FOUND;
  std::error_code ec;
  std::filesystem::copy_file(*source, *target, std::filesystem::copy_options::overwrite_existing, ec);
  return ec ? files::error_from_errno(ec.value(), *target) : ERROR_SUCCESS;
}

}  // namespace

DWORD deliver_job(const JobRecord& job, std::u16string_view port) {
  if (job.output_file) return copy_to_output_file(job);
  return equal_ignoring_case(port, kPrintToFilePort) ? ERROR_CANCELLED : ERROR_SUCCESS;
}

}  // namespace winplat::spooler
