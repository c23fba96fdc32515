#include "entry/translated_string.h"

#include <array>

#include "base/modules.h"
#include "base/resources.h"
#include "base/winerror.h"
#include "entry/held_language_dlls.h"
#include "entry/language_dll.h"
#include "entry/own_module.h"

namespace {

using GetStringFn = int(WINAPI*)(UINT id, WCHAR* buffer, int count);

}  // namespace

CString LoadOwnString(UINT stringId) {
  const WCHAR* text = nullptr;
  const int length = LoadStringW(OwnModule(), stringId, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text != nullptr ? CString(text, length) : CString();
}

void LoadTranslatedString(CString& text, UINT stringId, int languageIndex, HANDLE printer, HMODULE* cache) {
  text.Empty();
  if (cache != nullptr) {
    if (*cache == nullptr) *cache = LoadLanguageDll(languageIndex, printer, nullptr);
    if (*cache != nullptr) {
      const auto getString = reinterpret_cast<GetStringFn>(GetProcAddress(*cache, "GetString"));
      if (getString != nullptr) {
        std::array<WCHAR, kLanguageTextCapacity> buffer{};
        if (getString(stringId, buffer.data(), kLanguageTextCapacity) != 0) {
          buffer.back() = u'\0';
          text = buffer.data();
          return;
        }
      } else if (GetLastError() == ERROR_MOD_NOT_FOUND) {
        // The cached DLL went away under the caller: load it again for the next lookups.
        *cache = LoadLanguageDll(languageIndex, printer, nullptr);
      }
    }
  }
  text = LoadOwnString(stringId);
}

void LoadTranslatedStringOnce(CString& text, UINT stringId, int languageIndex, HANDLE printer) {
  if (HMODULE held = HeldLanguageDll(languageIndex, printer)) {
    HMODULE cache = held;
    LoadTranslatedString(text, stringId, languageIndex, printer, &cache);
    // A held DLL that someone freed is loaded again for this lookup; that load is this lookup's own.
    if (cache != held && cache != nullptr) FreeLibrary(cache);
    return;
  }
  // The language's DLL cannot be loaded: the usual load reports it and falls back to English, once per lookup.
  HMODULE cache = nullptr;
  LoadTranslatedString(text, stringId, languageIndex, printer, &cache);
  if (cache != nullptr) FreeLibrary(cache);
}
