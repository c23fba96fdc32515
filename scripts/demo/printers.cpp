// demo-printers: names the printers of the machine root's spooler and their ports, one printer a line (name,
// a tab, port), as the printer folder lists them; the main-job script finds the printer the setup program
// made with it.
//
//   demo-printers
//
// Exit codes: 0 listed (also none), 1 the spooler refused.

#include <cstdio>
#include <vector>

#include "base/winerror.h"
#include "base/winplat.h"
#include "spooler/winspool.h"

int main() {
  DWORD needed = 0;
  DWORD count = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed,
                     &count)) {
    std::fprintf(stderr, "demo-printers: the spooler refused (last error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    const LPCWSTR port = printers[i].pPortName ? printers[i].pPortName : u"";
    std::printf("%s\t%s\n", winplat::to_utf8(printers[i].pPrinterName).c_str(), winplat::to_utf8(port).c_str());
  }
  return 0;
}
