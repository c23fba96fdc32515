// Second process for the spooler tests: opens a printer to administer it, writes one REG_SZ printer-data
// value and exits with the Win32 result of SetPrinterDataW (or 100 + the error of OpenPrinterW).
// Usage: spooler_peer_set_data <printer> <value name> <text>

#include <string>

#include "base/winplat.h"
#include "registry/registry.h"
#include "spooler/winspool.h"

int main(int argc, char** argv) {
  if (argc != 4) return 99;
  std::u16string printer = winplat::from_utf8(argv[1]);
  std::u16string name = winplat::from_utf8(argv[2]);
  std::u16string text = winplat::from_utf8(argv[3]);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  if (!OpenPrinterW(printer.data(), &handle, &defaults)) return 100 + static_cast<int>(GetLastError() % 100);
  const DWORD result = SetPrinterDataW(handle, name.data(), REG_SZ, reinterpret_cast<LPBYTE>(text.data()),
                                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  ClosePrinter(handle);
  return static_cast<int>(result);
}
