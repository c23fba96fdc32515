#include "entry/language_dll.h"

#include "base/modules.h"
#include "base/winerror.h"
#include "entry/dialog_requests.h"
#include "entry/language_dll_directory.h"
#include "entry/language_table.h"
#include "entry/own_module.h"
#include "entry/trace_text.h"
#include "settings/debug_trace.h"

namespace {

constexpr int kProductKindDriver = 1;
thread_local bool reporting = false;

std::u16string LanguageDllPath(const std::u16string& prefix, int languageIndex) {
  return prefix + std::u16string(LanguageCode(languageIndex)) + u".dll";
}

}  // namespace

void ReportModuleError(HWND parent, HANDLE printer, int languageIndex, const CString& text) {
  const DWORD error = GetLastError();
  if (reporting) {
    DebugTrace("----->ReportModuleError - not shown while another report is open: error %u, \"%s\"",
               static_cast<unsigned>(error), TraceText(text.str()).c_str());
    return;
  }
  reporting = true;
  ErrorDialogRequest request;
  request.parent = parent;
  request.errorCode = static_cast<int>(error << 16);
  request.productKind = kProductKindDriver;
  request.languageIndex = languageIndex;
  request.printer = printer;
  request.resourceModule = OwnModule();
  request.firstInsert = text.str();
  CurrentDialogs().ShowErrorMessage(request);
  reporting = false;
}

DLLEXPORT HMODULE LoadLanguageDll(int languageIndex, HANDLE printer, HWND parent) {
  const std::u16string prefix = GetLanguageDllDirectory(printer) + u"jivfykl";
  const std::u16string path = LanguageDllPath(prefix, LanguageIndexOrFallback(languageIndex));
  if (HMODULE module = LoadLibraryW(path.c_str())) return module;
  ReportModuleError(parent, printer, kFallbackLanguage, path.c_str());
  const std::u16string english = LanguageDllPath(prefix, kFallbackLanguage);
  if (HMODULE module = LoadLibraryW(english.c_str())) return module;
  ReportModuleError(parent, printer, kFallbackLanguage, english.c_str());
  return nullptr;
}
