#include "settings/printer_driver_info.h"

#include "base/memory.h"
#include "base/winerror.h"

DRIVER_INFO_2W* GetPrinterDriverInfo2(HANDLE printer) {
  if (printer == nullptr) return nullptr;
  DWORD needed = 0;
  if (GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return nullptr;
  }
  auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, needed));
  if (block == nullptr) return nullptr;
  if (!GetPrinterDriverW(printer, nullptr, 2, block, needed, &needed)) {
    LocalFree(block);
    return nullptr;
  }
  return reinterpret_cast<DRIVER_INFO_2W*>(block);
}

std::u16string GetPrinterDataFilePath(HANDLE printer) {
  DRIVER_INFO_2W* info = GetPrinterDriverInfo2(printer);
  if (info == nullptr) return {};
  std::u16string path = info->pDataFile != nullptr ? info->pDataFile : u"";
  LocalFree(info);
  return path;
}
