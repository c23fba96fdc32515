/*
 * Splits a path at its last backslash, and lets the user pick a folder in the shell's browser. The
 * chosen item list is turned into a file-system path and then handed back to the shell allocator.
 */
#include "frame/folder_paths.h"

#include <array>

#include "ui/commdlg.h"

std::u16string GetFolderOfPath(std::u16string_view path) {
  const std::size_t separator = path.rfind(u'\\');
  return std::u16string(separator == std::u16string_view::npos ? path : path.substr(0, separator));
}

BOOL BrowseForFolder(const std::u16string& title, std::u16string& folder, HWND owner) {
  std::array<WCHAR, MAX_PATH> displayName{};
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.pszDisplayName = displayName.data();
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_EDITBOX;
  const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (!chosen) return FALSE;
  std::array<WCHAR, MAX_PATH> path{};
  // Items with no file-system path make this FALSE, and `folder` keeps its earlier text.
  const BOOL isFolder = SHGetPathFromIDListW(chosen, path.data());
  if (isFolder) folder = path.data();
  // The item list is the shell allocator's block.
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator))) {
    allocator->Free(chosen);
    allocator->Release();
  }
  return isFolder;
}
