/*
 * Opens an installed printer and passes it, with a language index from a fixed table, to the
 * ShowPrinterProperties export of a library loaded for this call only.
 */
#include "printer_list/printer_properties.h"

#include <array>
#include <string>

#include "base/modules.h"
#include "spooler/winspool.h"

namespace {

// The library's own language index by setup language index 1 to 20.
constexpr std::array<std::int32_t, 20> kDriverLanguageCodes = {13, 7, 3, 0, 9, 1, 11, 14, 5, 17,
                                                                20, 4, 10, 12, 6, 19, 8, 0, 15, 16};

using ShowPrinterPropertiesFunction = void(WINAPI*)(HANDLE printer, unsigned languageIndex, HWND parent);

}  // namespace

std::int32_t DriverLanguageCode(std::int32_t setupLanguage) {
  // Setup language 1 reads the first entry and 20 the last; 0, 21 or any other value gives 0.
  if (setupLanguage < 1 || setupLanguage > static_cast<std::int32_t>(kDriverLanguageCodes.size())) return 0;
  return kDriverLanguageCodes[static_cast<std::size_t>(setupLanguage - 1)];
}

void ShowDriverPrinterProperties(const WCHAR* printerName, std::int32_t setupLanguage, HWND parent,
                                 const WCHAR* libraryPath) {
  if (!printerName || !libraryPath) return;
  // The name is copied because OpenPrinterW takes a non-const string.
  std::u16string name(printerName);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return;
  if (HMODULE library = LoadLibraryW(libraryPath)) {
    const auto show = reinterpret_cast<ShowPrinterPropertiesFunction>(GetProcAddress(library, "ShowPrinterProperties"));
    if (show) show(printer, static_cast<unsigned>(DriverLanguageCode(setupLanguage)), parent);
    // The library stays loaded only until the dialog call returns, and the printer is closed on
    // every path after it opened.
    FreeLibrary(library);
  }
  ClosePrinter(printer);
}
