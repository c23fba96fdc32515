/*
 * Fetches a printer's spooler record in two GetPrinterW calls: one for the size, one into a fresh
 * LocalAlloc block.
 */
#include "printer_info.h"

#include "base/memory.h"
#include "base/winerror.h"
#include "spooler/winspool.h"

DLLEXPORT LPBYTE GetPrinterInfo(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  // A first call that succeeds without a buffer also counts as failure.
  if (GetPrinterW(printer, level, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) return nullptr;
  auto* block = static_cast<LPBYTE>(LocalAlloc(LMEM_FIXED, needed));
  if (!block) return nullptr;
  if (!GetPrinterW(printer, level, block, needed, &needed)) {
    LocalFree(block);
    return nullptr;
  }
  return block;
}
