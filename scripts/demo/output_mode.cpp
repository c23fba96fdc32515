// demo-output-mode: makes raster or vector output the printer's default, as a user would choose it on the
// driver's settings pages (which this package does not have yet): the driver's default settings with the
// output mode changed become the printer's DEVMODE.
//
//   demo-output-mode PRINTER raster|vector
//
// Exit codes: 0 done, 1 the printer, its driver or the spooler refused, 2 bad arguments.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/winerror.h"
#include "base/winplat.h"
#include "driver_devmode.h"
#include "spooler/winspool.h"
#include "ui/compstui.h"
#include "ui/winuser.h"

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "demo-output-mode: %s (last error %u)\n", what, static_cast<unsigned>(GetLastError()));
  return 1;
}

// The driver's settings for the printer, asked for as an application asks its printer interface DLL.
bool driver_defaults(HANDLE printer, std::u16string& name, std::vector<BYTE>& storage) {
  const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
  if (size <= 0) return false;
  storage.resize(std::max(storage.size(), static_cast<std::size_t>(size)));
  auto* devmode = reinterpret_cast<DEVMODEW*>(storage.data());
  return DocumentPropertiesW(nullptr, printer, name.data(), devmode, nullptr, DM_OUT_BUFFER) == IDOK;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[2], "raster") != 0 && std::strcmp(argv[2], "vector") != 0)) {
    std::fprintf(stderr, "usage: demo-output-mode PRINTER raster|vector\n");
    return 2;
  }
  std::u16string name = winplat::from_utf8(argv[1]);
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, &access)) return fail("cannot open the printer");
  std::vector<BYTE> storage(sizeof(DriverDevMode));
  int result = 0;
  if (!driver_defaults(printer, name, storage)) {
    result = fail("the driver gave no default settings");
  } else {
    auto* devmode = reinterpret_cast<DriverDevMode*>(storage.data());
    devmode->OutputMode = std::strcmp(argv[2], "raster") == 0 ? 1 : 0;
    PRINTER_INFO_8W info{&devmode->dmPublic};
    if (!SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&info), 0)) result = fail("the spooler refused the settings");
  }
  ClosePrinter(printer);
  return result;
}
