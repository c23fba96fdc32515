// Second process for the settings tests: changes one thing the DEVMODE validation reads, then exits with
// 0, or the Win32 error of the step that failed. Usage:
//   settings_peer_change <printer> data <value name> <number>   a REG_DWORD of printer data
//   settings_peer_change <printer> copies <number>              the printer's DEVMODE with that many copies
//   settings_peer_change <printer> definition <file>            the driver's data file replaced by <file>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/winplat.h"
#include "registry/registry.h"
#include "spooler/winspool.h"

namespace {

int SetData(HANDLE printer, const std::string& name, DWORD number) {
  std::u16string wide = winplat::from_utf8(name);
  return static_cast<int>(SetPrinterDataW(printer, wide.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&number), 4));
}

int SetCopies(HANDLE printer, short copies) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> block(needed);
  if (!GetPrinterW(printer, 2, block.data(), needed, &needed)) return static_cast<int>(GetLastError());
  DEVMODEW* devMode = reinterpret_cast<PRINTER_INFO_2W*>(block.data())->pDevMode;
  if (devMode == nullptr) return ERROR_INVALID_DATA;
  devMode->dmCopies = copies;
  PRINTER_INFO_8W info{devMode};
  return SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&info), 0) ? 0 : static_cast<int>(GetLastError());
}

int ReplaceDefinition(HANDLE printer, const std::string& source) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> block(needed);
  if (!GetPrinterDriverW(printer, nullptr, 2, block.data(), needed, &needed)) return static_cast<int>(GetLastError());
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(block.data());
  std::ifstream in(source, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  HANDLE file = CreateFileW(driver->pDataFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size() ? 0 : ERROR_WRITE_FAULT;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 99;
  std::u16string name = winplat::from_utf8(argv[1]);
  const std::string command = argv[2];
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, &defaults)) return static_cast<int>(GetLastError());
  int result = 98;
  if (command == "data" && argc == 5) result = SetData(printer, argv[3], static_cast<DWORD>(std::stoul(argv[4])));
  if (command == "copies") result = SetCopies(printer, static_cast<short>(std::stoi(argv[3])));
  if (command == "definition") result = ReplaceDefinition(printer, argv[3]);
  ClosePrinter(printer);
  return result;
}
