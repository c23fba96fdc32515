#include "entry/driver_info3.h"

#include "base/memory.h"
#include "base/winerror.h"

DRIVER_INFO_3W* GetPrinterDriverInfo3(HANDLE printer) {
  if (printer == nullptr) return nullptr;
  DWORD needed = 0;
  if (GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return nullptr;
  }
  auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, needed));
  if (block == nullptr) return nullptr;
  if (!GetPrinterDriverW(printer, nullptr, 3, block, needed, &needed)) {
    LocalFree(block);
    return nullptr;
  }
  return reinterpret_cast<DRIVER_INFO_3W*>(block);
}
