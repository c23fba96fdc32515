#include "entry/accounting_module.h"

#include <vector>

#include "base/modules.h"
#include "entry/module_paths.h"

namespace {

constexpr int kAccountingValuesChars = 10000;

using GetAcctgValuesFromRegistryFunction = int(WINAPI*)(HANDLE printer, LPWSTR buffer, int capacity);
using CleanClearValuesFromRegistryFunction = int(WINAPI*)(HANDLE printer);

// Calls `use` with the export when the accounting DLL and the export are there.
template <class Function, class Use>
void WithAccountingExport(const char* exportName, Use&& use) {
  CString path;
  if (!GetDriverModulePath(path, kAccountingModule)) return;
  HMODULE module = LoadLibraryW(path);
  if (!module) return;
  if (auto function = reinterpret_cast<Function>(GetProcAddress(module, exportName))) use(function);
  FreeLibrary(module);
}

}  // namespace

std::u16string ReadAccountingValues(HANDLE printer) {
  std::vector<char16_t> buffer(kAccountingValuesChars, u'\0');
  WithAccountingExport<GetAcctgValuesFromRegistryFunction>(
      "GetAcctgValuesFromRegistry",
      [&](GetAcctgValuesFromRegistryFunction read) { read(printer, buffer.data(), kAccountingValuesChars); });
  buffer.back() = u'\0';
  return std::u16string(buffer.data());
}

void CleanClearAccountingValues(HANDLE printer) {
  WithAccountingExport<CleanClearValuesFromRegistryFunction>(
      "CleanClearValuesFromRegistry", [&](CleanClearValuesFromRegistryFunction clean) { clean(printer); });
}
