#include "entry/backchannel_accounting_cache.h"

#include "base/modules.h"
#include "entry/language_dll.h"
#include "entry/module_paths.h"

namespace {
using DeleteOldXmlFileFunction = void(WINAPI*)(HANDLE printer);
}  // namespace

void DropAccountingFieldCache(HANDLE printer, HWND parent, int languageIndex) {
  CString path;
  if (!GetDriverModulePath(path, kAccountingModule)) return;
  HMODULE accounting = LoadLibraryW(path);
  if (!accounting) {
    ReportModuleError(parent, printer, languageIndex, path);
    return;
  }
  if (auto deleteOldFile = reinterpret_cast<DeleteOldXmlFileFunction>(GetProcAddress(accounting, "DeleteOldXMLFile"))) {
    deleteOldFile(printer);
  }
  FreeLibrary(accounting);
}
