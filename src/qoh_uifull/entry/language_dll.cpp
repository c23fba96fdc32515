#include "entry/language_dll.h"

#include "base/modules.h"
#include "base/winerror.h"
#include "entry/dialog_requests.h"
#include "entry/language_dll_directory.h"
#include "entry/language_table.h"
#include "entry/own_module.h"
#include "entry/trace_text.h"
#include "settings/debug_trace.h"
#include "ui/afxwin.h"

namespace {

constexpr int kProductKindDriver = 1;
thread_local bool reporting = false;

std::u16string LanguageDllPath(std::u16string_view prefix, int languageIndex) {
  const std::u16string_view code = LanguageCode(languageIndex);
  std::u16string path;
  path.reserve(prefix.size() + code.size() + 4);
  return path.append(prefix).append(code).append(u".dll");
}

std::u16string LanguageDllPrefix(HANDLE printer) { return GetLanguageDllDirectory(printer) + u"jivfykl"; }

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

std::u16string LanguageDllPathOf(int languageIndex, HANDLE printer) {
  return LanguageDllPath(LanguageDllPrefix(printer), LanguageIndexOrFallback(languageIndex));
}

DLLEXPORT HMODULE LoadLanguageDll(int languageIndex, HANDLE printer, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const std::u16string prefix = LanguageDllPrefix(printer);
  const std::u16string path = LanguageDllPath(prefix, LanguageIndexOrFallback(languageIndex));
  if (HMODULE module = LoadLibraryW(path.c_str())) return module;
  ReportModuleError(parent, printer, kFallbackLanguage, path.c_str());
  const std::u16string english = LanguageDllPath(prefix, kFallbackLanguage);
  if (HMODULE module = LoadLibraryW(english.c_str())) return module;
  ReportModuleError(parent, printer, kFallbackLanguage, english.c_str());
  return nullptr;
}
