#include "settings/printer_driver_info.h"

#include <utility>

#include "base/memory.h"
#include "base/winerror.h"
#include "settings/call_reads.h"

namespace {

// Room for the record and its texts as drivers name them, so that one call to the spooler is the rule.
constexpr DWORD kUsualBytes = 4 * 1024;

}  // namespace

DRIVER_INFO_2W* GetPrinterDriverInfo2(HANDLE printer) {
  if (printer == nullptr) return nullptr;
  DWORD size = kUsualBytes;
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, size));
    if (block == nullptr) return nullptr;
    DWORD needed = 0;
    if (GetPrinterDriverW(printer, nullptr, 2, block, size, &needed)) return reinterpret_cast<DRIVER_INFO_2W*>(block);
    const DWORD error = GetLastError();
    LocalFree(block);
    if (error != ERROR_INSUFFICIENT_BUFFER || needed <= size) return nullptr;
    size = needed;
  }
  return nullptr;
}

std::u16string GetPrinterDataFilePath(HANDLE printer) {
  if (auto kept = CallReads::KeptDataFile(printer)) return std::move(*kept);
  DRIVER_INFO_2W* info = GetPrinterDriverInfo2(printer);
  if (info == nullptr) return {};
  std::u16string path = info->pDataFile != nullptr ? info->pDataFile : u"";
  LocalFree(info);
  CallReads::KeepDataFile(printer, path);
  return path;
}
