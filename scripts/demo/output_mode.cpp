// demo-output-mode: makes raster or vector output the printer's default, as a user would choose it on the
// driver's settings pages (which this package does not have yet): the driver's default settings with the
// output mode changed become the printer's DEVMODE.
//
//   demo-output-mode PRINTER raster|vector
//
// Exit codes: 0 done, 1 the printer, its driver or the spooler refused, 2 bad arguments.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "driver_devmode.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"

namespace {

using GetDefaultDevModeFunction = int (*)(HANDLE, DEVMODEW*);

int fail(const char* what) {
  std::fprintf(stderr, "demo-output-mode: %s (last error %u)\n", what, static_cast<unsigned>(GetLastError()));
  return 1;
}

// The driver's own defaults for the printer, from its user-interface module.
bool driver_defaults(HANDLE printer, DriverDevMode* devmode) {
  const auto info = winplat::spooler::fetch_sized([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, 2, buffer, size, needed);
  });
  if (info.empty()) return false;
  HMODULE module = LoadLibraryW(reinterpret_cast<const DRIVER_INFO_2W*>(info.data())->pConfigFile);
  if (!module) return false;
  const auto defaults = reinterpret_cast<GetDefaultDevModeFunction>(GetProcAddress(module, "GetDefaultDevMode"));
  const bool done = defaults && defaults(printer, &devmode->dmPublic);
  FreeLibrary(module);
  return done;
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
  auto* devmode = reinterpret_cast<DriverDevMode*>(storage.data());
  int result = 0;
  if (!driver_defaults(printer, devmode)) {
    result = fail("the driver gave no default settings");
  } else {
    devmode->OutputMode = std::strcmp(argv[2], "raster") == 0 ? 1 : 0;
    PRINTER_INFO_8W info{&devmode->dmPublic};
    if (!SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&info), 0)) result = fail("the spooler refused the settings");
  }
  ClosePrinter(printer);
  return result;
}
