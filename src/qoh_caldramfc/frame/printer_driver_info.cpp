/*
 * Reads the printer's level-2 driver information in two spooler calls. The first asks for the
 * size, then a zero-filled LocalAlloc block of that size is allocated and filled by the second.
 * GetPrinterDriverInfo passes ownership of the block to the caller, and returns null when any step
 * fails.
 */
#include "frame/printer_driver_info.h"

#include "base/winerror.h"

namespace {
constexpr DWORD kDriverInfoLevel = 2;
}  // namespace

DriverInfoRead ReadPrinterDriverInfo(HANDLE printer, DriverInfoBlock& info) {
  // Cleared first, so every failing return leaves `info` null.
  info.reset();
  DWORD needed = 0;
  // Without a buffer the spooler can only answer the size it needs.
  if (GetPrinterDriverW(printer, nullptr, kDriverInfoLevel, nullptr, 0, &needed)) return DriverInfoRead::Failed;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return DriverInfoRead::SizeUnknown;
  DriverInfoBlock block(static_cast<DRIVER_INFO_2W*>(LocalAlloc(LPTR, needed)));
  if (!block) return DriverInfoRead::Failed;
  if (!GetPrinterDriverW(printer, nullptr, kDriverInfoLevel, reinterpret_cast<LPBYTE>(block.get()), needed, &needed)) {
    return DriverInfoRead::Failed;
  }
  info = std::move(block);
  return DriverInfoRead::Read;
}

DRIVER_INFO_2W* GetPrinterDriverInfo(HANDLE printer) {
  if (!printer) return nullptr;
  DriverInfoBlock info;
  ReadPrinterDriverInfo(printer, info);
  return info.release();
}
