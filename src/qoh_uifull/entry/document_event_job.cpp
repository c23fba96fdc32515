#include "entry/document_event_job.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "base/memory.h"
#include "base/sysinfo.h"
#include "entry/printer_helpers.h"
#include "settings/debug_trace.h"
#include "settings/field_text.h"
#include "spooler/winspool.h"

namespace {

constexpr DWORD kUserNameChars = 256;

bool IsDriverDevMode(const DEVMODEW* devMode) {
  return devMode && devMode->dmSize == kPublicDevModeSize && HasValidPrivatePart(*devMode);
}

void CopyStoredForm(const DEVMODEW* devMode, DriverDevMode* copy) {
  std::memset(static_cast<void*>(copy), 0, sizeof *copy);
  std::memcpy(static_cast<void*>(copy), devMode, kStoredDevModeSize);
}

bool CopyJobDevMode(HANDLE printer, DWORD jobId, DriverDevMode* copy) {
  DWORD needed = 0;
  GetJobW(printer, jobId, 2, nullptr, 0, &needed);
  if (needed < sizeof(JOB_INFO_2W)) return false;
  std::vector<BYTE> block(needed);
  if (!GetJobW(printer, jobId, 2, block.data(), needed, &needed)) return false;
  const DEVMODEW* devMode = reinterpret_cast<const JOB_INFO_2W*>(block.data())->pDevMode;
  if (!IsDriverDevMode(devMode)) return false;
  CopyStoredForm(devMode, copy);
  return true;
}

bool CopyPrinterDevMode(HANDLE printer, DriverDevMode* copy) {
  PRINTER_INFO_2W* info = nullptr;
  if (!GetPrinterInfo2(printer, &info) || !info) return false;
  const bool found = IsDriverDevMode(info->pDevMode);
  if (found) CopyStoredForm(info->pDevMode, copy);
  LocalFree(info);
  return found;
}

}  // namespace

int GetJobDevMode(HANDLE printer, DWORD jobId, DriverDevMode* copy) {
  if (CopyJobDevMode(printer, jobId, copy)) return 1;
  DebugTrace("!!!! DocEvent. Do GetPrinter. Can have a problem!!!!");
  return CopyPrinterDevMode(printer, copy) ? 1 : 0;
}

int UpdateDevModeUserName(DriverDevMode* copy) {
  WCHAR user[kUserNameChars + 1] = {};
  DWORD size = kUserNameChars + 1;
  if (!GetUserNameW(user, &size)) return 0;
  const std::u16string_view name(user);
  if (name == FieldText(copy->UserName)) return 0;
  SetTextField(copy->UserName, name);
  return 1;
}
