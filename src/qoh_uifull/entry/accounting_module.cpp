#include "entry/accounting_module.h"

#include <vector>

#include "base/modules.h"
#include "entry/module_paths.h"

namespace {

constexpr int kAccountingValuesChars = 10000;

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
  WithAccountingExport<PFN_GetAcctgValuesFromRegistry>(
      "GetAcctgValuesFromRegistry",
      [&](PFN_GetAcctgValuesFromRegistry read) { read(printer, buffer.data(), kAccountingValuesChars); });
  buffer.back() = u'\0';
  return std::u16string(buffer.data());
}

void CleanClearAccountingValues(HANDLE printer) {
  WithAccountingExport<PFN_CleanClearValuesFromRegistry>(
      "CleanClearValuesFromRegistry", [&](PFN_CleanClearValuesFromRegistry clean) { clean(printer); });
}
