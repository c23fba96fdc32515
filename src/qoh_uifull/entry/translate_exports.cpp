#include "entry/translate_exports.h"

#include <algorithm>
#include <cstddef>

#include "base/memory.h"
#include "base/modules.h"
#include "entry/translated_string.h"
#include "entry/user_language.h"
#include "settings/driver_devmode.h"
#include "spooler/winspool.h"
#include "ui/afxwin.h"

namespace {

void CopyCut(const CString& source, WCHAR* text) {
  if (text == nullptr) return;
  const std::size_t length =
      std::min<std::size_t>(static_cast<std::size_t>(source.GetLength()), kTranslatedTextCapacity - 1);
  std::copy_n(source.GetString(), length, text);
  text[length] = u'\0';
}

// The language index of the printer's default DEVMODE, when it is one of the driver's and long enough.
int DefaultDevModeLanguage(HANDLE printer) {
  if (printer == nullptr) return 0;
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return 0;
  auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, needed));
  if (block == nullptr) return 0;
  int index = 0;
  if (GetPrinterW(printer, 2, block, needed, &needed)) {
    const DEVMODEW* devmode = reinterpret_cast<const PRINTER_INFO_2W*>(block)->pDevMode;
    constexpr std::size_t kEnd = offsetof(DriverDevMode, LanguageIndex) + sizeof(std::int32_t);
    if (devmode != nullptr && std::size_t{devmode->dmSize} + devmode->dmDriverExtra >= kEnd) {
      index = reinterpret_cast<const DriverDevMode*>(devmode)->LanguageIndex;
    }
  }
  LocalFree(block);
  return index;
}

}  // namespace

DLLEXPORT int TranslateString(WCHAR text[kTranslatedTextCapacity], UINT stringId, HANDLE printer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString translated;
  LoadTranslatedStringOnce(translated, stringId, DefaultDevModeLanguage(printer), printer);
  CopyCut(translated, text);
  return 0;
}

DLLEXPORT int TranslateWin32Str(HANDLE printer, UINT stringId, WCHAR text[kTranslatedTextCapacity]) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int index = UserLanguageIndex(printer);
  CString translated;
  LoadTranslatedStringOnce(translated, stringId, index, printer);
  CopyCut(translated, text);
  return index;
}
