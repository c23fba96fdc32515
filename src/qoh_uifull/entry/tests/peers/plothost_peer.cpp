// Test peer in the role of a drawing program that asks the printer driver for its plot driver: loads the
// user-interface DLL from the path given, asks DrvDeviceCapabilitiesEx for index 20552 with a 16-byte
// output, and writes "<answer> <output bytes in hex>" into "plothost_answer.txt" beside itself.
// Arguments: <user-interface DLL, Windows path> <printer name>.

#include <cstdio>
#include <string>

#include "base/files.h"
#include "base/modules.h"
#include "base/winplat.h"
#include "spooler/winspool.h"

namespace {

using DeviceCapabilitiesFn = DWORD (*)(HANDLE, LPCWSTR, WORD, void*, const DEVMODEW*);
constexpr WORD kPlotDriverIndex = 20552;

std::u16string OwnFolder() {
  WCHAR path[MAX_PATH] = {};
  const std::u16string program(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return program.substr(0, program.rfind(u'\\'));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const HMODULE ui = LoadLibraryW(winplat::from_utf8(argv[1]).c_str());
  if (!ui) return 3;
  const auto ask = reinterpret_cast<DeviceCapabilitiesFn>(GetProcAddress(ui, "DrvDeviceCapabilitiesEx"));
  std::u16string printerName = winplat::from_utf8(argv[2]);
  HANDLE printer = nullptr;
  if (!ask || !OpenPrinterW(printerName.data(), &printer, nullptr)) return 4;
  unsigned char output[16];
  for (unsigned char& byte : output) byte = '#';
  const DWORD answer = ask(printer, printerName.c_str(), kPlotDriverIndex, output, nullptr);
  ClosePrinter(printer);
  FreeLibrary(ui);
  std::string text = std::to_string(answer);
  for (const unsigned char byte : output) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", byte);
    text += hex;
  }
  const std::u16string file = OwnFolder() + u"\\plothost_answer.txt";
  const HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 5;
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(out);
  return 0;
}
