/*
 * Fetches user texts by id. It prefers the language DLL that the user-interface DLL's
 * LoadLanguageDll export returns, and falls back to this module's string table. The user-interface
 * DLL is freed as soon as the export has run, so only the language DLL's handle outlives the load.
 * LoadTextById frees a language DLL only when it loaded that DLL itself.
 */
#include "frame/language_texts.h"

#include <array>

#include "base/modules.h"
#include "base/resources.h"
#include "frame/caldra_dll_app.h"
#include "frame/module_paths.h"

namespace {

// The exports used, with their modules' signatures.
using PFN_LoadLanguageDll = HMODULE (*)(int languageIndex, HANDLE printer, HWND parent);
using PFN_GetString = int(WINAPI*)(UINT id, WCHAR* buffer, int count);

constexpr int kTextCapacity = 300;

// The language DLL's text of the id, when it holds one.
bool LanguageDllText(HMODULE languageDll, UINT textId, std::u16string& text) {
  const auto getString = reinterpret_cast<PFN_GetString>(GetProcAddress(languageDll, "GetString"));
  if (!getString) return false;
  std::array<WCHAR, kTextCapacity> buffer{};
  // A count of zero is taken as no text, so an empty text in the language DLL also falls back to
  // the own table.
  if (getString(textId, buffer.data(), kTextCapacity) == 0) return false;
  // Terminates the buffer in case the export filled all 300 units without a terminator.
  buffer.back() = u'\0';
  text = buffer.data();
  return true;
}

std::u16string OwnText(UINT textId) {
  std::array<WCHAR, kTextCapacity> buffer{};
  const int length = LoadStringW(CaldraInstance(), textId, buffer.data(), kTextCapacity);
  return length > 0 ? std::u16string(buffer.data(), static_cast<std::size_t>(length)) : std::u16string();
}

}  // namespace

HMODULE LoadLanguageDllHandle(int languageIndex, HANDLE printer) {
  std::u16string uiPath;
  if (!GetMuiDllPath(printer, uiPath)) return nullptr;
  const HMODULE ui = LoadLibraryW(uiPath.c_str());
  if (!ui) return nullptr;
  const auto loadLanguageDll = reinterpret_cast<PFN_LoadLanguageDll>(GetProcAddress(ui, "LoadLanguageDll"));
  const HMODULE languageDll = loadLanguageDll ? loadLanguageDll(languageIndex, printer, nullptr) : nullptr;
  FreeLibrary(ui);
  return languageDll;
}

std::u16string LoadTextById(UINT textId, HMODULE languageDll, int languageIndex, HANDLE printer) {
  const HMODULE ownLoad = languageDll ? nullptr : LoadLanguageDllHandle(languageIndex, printer);
  const HMODULE source = languageDll ? languageDll : ownLoad;
  std::u16string text;
  const bool found = source && LanguageDllText(source, textId, text);
  if (ownLoad) FreeLibrary(ownLoad);
  return found ? text : OwnText(textId);
}
