// The HTML Help control module ("hhctrl.ocx"): its entries by ordinal record what help was asked for.

#include "base/modules.h"
#include "base/winplat.h"
#include "ui/htmlhelp.h"

DLLEXPORT HWND WINAPI HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
  winplat::ui::record_help_request(hwndCaller, pszFile ? pszFile : u"", uCommand, dwData);
  // There is no help window to hand back.
  return nullptr;
}

DLLEXPORT HWND WINAPI HtmlHelpA(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
  const std::u16string file = pszFile ? winplat::from_cp1252(pszFile) : std::u16string();
  return HtmlHelpW(hwndCaller, file.c_str(), uCommand, dwData);
}

WINPLAT_EXPORT_ORDINALS({HHCTRL_ORDINAL_HTMLHELPA, "HtmlHelpA"}, {HHCTRL_ORDINAL_HTMLHELPW, "HtmlHelpW"});
