// winplat-printui: sets up drivers and printers in the machine root's spooler, as the system's printer
// administration does for an installer or an administrator.
//
//   winplat-printui add-driver NAME DRIVER_FILE CONFIG_FILE DATA_FILE [DEPENDENT_FILE...]
//   winplat-printui add-printer PRINTER DRIVER [PORT]
//
// Files are paths as a Windows program takes them (relative ones from the current folder); the spooler
// copies the driver's files into its driver folder. The port defaults to "FILE:". Exit codes: 0 done,
// 1 the spooler refused (its last error is shown), 2 bad arguments.

#include <cstdio>
#include <string>
#include <vector>

#include "base/winerror.h"
#include "base/winplat.h"
#include "spooler/winspool.h"

using winplat::from_utf8;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: winplat-printui add-driver NAME DRIVER_FILE CONFIG_FILE DATA_FILE [DEPENDENT_FILE...]\n"
               "       winplat-printui add-printer PRINTER DRIVER [PORT]\n");
  return 2;
}

int refused(const char* what) {
  std::fprintf(stderr, "winplat-printui: %s refused (last error %u)\n", what, static_cast<unsigned>(GetLastError()));
  return 1;
}

int add_driver(const std::vector<std::u16string>& words) {
  if (words.size() < 4) return usage();
  std::u16string name = words[0], driver = words[1], config = words[2], data = words[3];
  std::u16string dependents;
  for (size_t i = 4; i < words.size(); ++i) dependents += words[i] + u'\0';
  dependents += u'\0';
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = name.data();
  info.pDriverPath = driver.data();
  info.pConfigFile = config.data();
  info.pDataFile = data.data();
  info.pDependentFiles = words.size() > 4 ? dependents.data() : nullptr;
  if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info),
                           APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY))
    return refused("adding the driver");
  return 0;
}

int add_printer(const std::vector<std::u16string>& words) {
  if (words.size() < 2 || words.size() > 3) return usage();
  std::u16string printer = words[0], driver = words[1], port = words.size() == 3 ? words[2] : u"FILE:";
  PRINTER_INFO_2W info{};
  info.pPrinterName = printer.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  info.Attributes = PRINTER_ATTRIBUTE_QUEUED;
  HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!handle) return refused("adding the printer");
  ClosePrinter(handle);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  std::vector<std::u16string> words;
  for (int i = 2; i < argc; ++i) words.push_back(from_utf8(argv[i]));
  if (command == "add-driver") return add_driver(words);
  if (command == "add-printer") return add_printer(words);
  return usage();
}
