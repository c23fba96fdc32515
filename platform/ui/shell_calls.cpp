// File dialogs, folder browsing and shell execution: recorded, and answered by the modal driver's script.

#include <algorithm>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/journal.h"
#include "base/winplat.h"
#include "ui/commdlg.h"
#include "ui/modal_driver.h"

using winplat::ui::ModalDriver;
using winplat::ui::ShellCall;

namespace {

thread_local DWORD last_dialog_error = 0;

std::u16string text_or_empty(LPCWSTR text) { return text && !IS_INTRESOURCE(text) ? text : u""; }

// A link the shell hands to the program registered for its scheme ("http:", "mailto:"): a scheme of two
// or more letters, so that a drive letter is not one.
bool is_link(std::u16string_view target) {
  const std::size_t colon = target.find(u':');
  if (colon == std::u16string_view::npos || colon < 2) return false;
  return std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

// What the shell can open: a link, or a file or folder that exists.
bool can_open(const std::u16string& target) {
  return is_link(target) || (!target.empty() && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES);
}

BOOL choose_file(LPOPENFILENAMEW request, const char* call_name) {
  last_dialog_error = 0;
  if (!request || !request->lpstrFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ShellCall call;
  call.call = call_name;
  call.title = text_or_empty(request->lpstrTitle);
  call.folder = text_or_empty(request->lpstrInitialDir);
  call.file = request->lpstrFile;
  call.flags = request->Flags;
  const std::u16string chosen = ModalDriver::instance().answer_shell_call(call, true);
  if (chosen.empty()) return FALSE;
  if (chosen.size() + 1 > request->nMaxFile) {
    // The buffer is too small: its first WORD tells the size needed.
    last_dialog_error = FNERR_BUFFERTOOSMALL;
    if (request->nMaxFile >= 1) request->lpstrFile[0] = static_cast<WCHAR>(chosen.size() + 1);
    return FALSE;
  }
  std::copy(chosen.begin(), chosen.end(), request->lpstrFile);
  request->lpstrFile[chosen.size()] = u'\0';
  const std::size_t name = chosen.find_last_of(u"\\/") == std::u16string::npos ? 0 : chosen.find_last_of(u"\\/") + 1;
  const std::size_t dot = chosen.find_last_of(u'.');
  request->nFileOffset = static_cast<WORD>(name);
  request->nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot >= name ? dot + 1 : chosen.size());
  if (request->lpstrFileTitle && request->nMaxFileTitle > 0) {
    const std::u16string title = chosen.substr(name);
    const auto count = std::min<std::size_t>(title.size(), request->nMaxFileTitle - 1);
    std::copy_n(title.begin(), count, request->lpstrFileTitle);
    request->lpstrFileTitle[count] = u'\0';
  }
  return TRUE;
}

}  // namespace

BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW unnamedParam1) { return choose_file(unnamedParam1, "GetOpenFileNameW"); }

BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW unnamedParam1) { return choose_file(unnamedParam1, "GetSaveFileNameW"); }

DWORD WINAPI CommDlgExtendedError() { return last_dialog_error; }

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
  if (!lpbi) return nullptr;
  ShellCall call;
  call.call = "SHBrowseForFolderW";
  call.title = text_or_empty(lpbi->lpszTitle);
  call.flags = lpbi->ulFlags;
  const std::u16string chosen = ModalDriver::instance().answer_shell_call(call, true);
  if (chosen.empty()) return nullptr;
  if (lpbi->pszDisplayName) {
    // The display name is the last part of the path, up to MAX_PATH characters.
    const std::size_t name = chosen.find_last_of(u"\\/") == std::u16string::npos ? 0 : chosen.find_last_of(u"\\/") + 1;
    const std::u16string display = chosen.substr(name, MAX_PATH - 1);
    std::copy(display.begin(), display.end(), lpbi->pszDisplayName);
    lpbi->pszDisplayName[display.size()] = u'\0';
  }
  // The item list holds the path as one item, then the terminating empty item.
  const std::size_t text_bytes = (chosen.size() + 1) * sizeof(WCHAR);
  const std::size_t item_bytes = sizeof(USHORT) + text_bytes;
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator))) return nullptr;
  auto* bytes = static_cast<BYTE*>(allocator->Alloc(item_bytes + sizeof(USHORT)));
  allocator->Release();
  if (!bytes) return nullptr;
  std::memset(bytes, 0, item_bytes + sizeof(USHORT));
  const auto cb = static_cast<USHORT>(item_bytes);
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + sizeof(USHORT), chosen.c_str(), text_bytes);
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
  if (!pidl || !pszPath) return FALSE;
  USHORT cb = 0;
  std::memcpy(&cb, pidl, sizeof cb);
  if (cb <= sizeof(USHORT) || (cb - sizeof(USHORT)) / sizeof(WCHAR) > MAX_PATH) {
    pszPath[0] = u'\0';
    return FALSE;
  }
  std::memcpy(pszPath, reinterpret_cast<const BYTE*>(pidl) + sizeof(USHORT), cb - sizeof(USHORT));
  return TRUE;
}

HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                               INT nShowCmd) {
  ShellCall call;
  call.call = "ShellExecuteW";
  call.operation = text_or_empty(lpOperation);
  call.file = text_or_empty(lpFile);
  if (lpParameters && *lpParameters) call.file += u" " + std::u16string(lpParameters);
  call.folder = text_or_empty(lpDirectory);
  const bool opened = can_open(text_or_empty(lpFile));
  ModalDriver::instance().answer_shell_call(call, false);
  // Nothing is started (a batch file least of all); what was started shows in the journal of effects.
  if (opened) {
    winplat::journal::append({"ShellExecuteW",
                              {{"operation", text_or_empty(lpOperation)},
                               {"file", text_or_empty(lpFile)},
                               {"parameters", text_or_empty(lpParameters)},
                               {"folder", text_or_empty(lpDirectory)},
                               {"show", winplat::from_utf8(std::to_string(nShowCmd))}}});
  }
  // Above 32: the shell started what was asked; SE_ERR_FNF (2): there is nothing by that name.
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(opened ? 42 : 2));
}
