#pragma once
// Folders for the accounting dialog: the folder of a path, and the shell's folder browser.

#include <string>
#include <string_view>

#include "base/wintypes.h"

// The text before the path's last backslash; a path without one is its own folder.
std::u16string GetFolderOfPath(std::u16string_view path);

// Lets the user choose a folder in the shell's folder browser (with an edit box, the title as its text);
// 1 with the chosen folder's path in `folder`, 0 when the user cancelled or the choice is no file-system
// folder, `folder` then untouched.
BOOL BrowseForFolder(const std::u16string& title, std::u16string& folder, HWND owner);
