// Where the job parameter string comes from: the job's own parameters in the spooler, or, when the
// user-interface DLL could not store them there, its per-job copy.

#include <vector>

#include "base/winerror.h"
#include "definition/ui_module_calls.h"
#include "flow/job_parameters.h"
#include "spooler/winspool.h"

namespace {

using ReadAccountingFunction = BOOL(WINAPI*)(HANDLE printer, DWORD job_id, LPWSTR buffer, LPDWORD size);

// Extra zero bytes behind the text, so that a string without its terminator still ends.
constexpr DWORD kTextSlack = 10;

std::u16string TextOfBuffer(const std::vector<BYTE>& buffer) {
  const auto* begin = reinterpret_cast<const char16_t*>(buffer.data());
  const std::size_t units = buffer.size() / sizeof(char16_t);
  std::size_t length = 0;
  while (length < units && begin[length]) ++length;
  return std::u16string(begin, length);
}

std::u16string JobParametersFromSpooler(HANDLE printer, DWORD job_id) {
  DWORD needed = 0;
  GetJobW(printer, job_id, 2, nullptr, 0, &needed);
  if (needed < sizeof(JOB_INFO_2W)) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetJobW(printer, job_id, 2, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  return info->pParameters ? std::u16string(info->pParameters) : std::u16string();
}

std::u16string JobParametersFromUserInterface(HANDLE printer, DWORD job_id) {
  std::u16string text;
  WithSiblingExport<ReadAccountingFunction>(u"mui.dll", "ReadAndDestroyAccountingInformationByJobId",
                                            [&](ReadAccountingFunction read) {
    DWORD size = 0;
    if (!read(printer, job_id, nullptr, &size) || size == 0 || size > 0x7FFFFFFF - kTextSlack) return;
    std::vector<BYTE> buffer(size + kTextSlack, 0);
    DWORD capacity = size + kTextSlack;
    if (!read(printer, job_id, reinterpret_cast<LPWSTR>(buffer.data()), &capacity)) return;
    text = TextOfBuffer(buffer);
  });
  return text;
}

}  // namespace

std::optional<std::u16string> ReadJobParameters(PDEV* pdev) {
  std::u16string stored = JobParametersFromSpooler(pdev->PrinterHandle, pdev->JobId);
  if (stored.empty()) stored = JobParametersFromUserInterface(pdev->PrinterHandle, pdev->JobId);
  if (stored.empty()) return std::nullopt;
  return ApplyJobParameters(pdev, LowerParameterString(stored));
}
