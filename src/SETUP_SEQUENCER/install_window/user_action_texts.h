#pragma once
// The text rules of the install window's user actions: the checks of the printer and share names, the
// trimming of typed texts, and where the driver's user-interface library stands beside the x86 package.

#include <string>
#include <string_view>

#include "base/wintypes.h"

// The characters a printer name or a share name may not hold; each check removes the first occurrence of
// each of them and answers whether it removed any.
bool RemoveForbiddenPrinterNameCharacters(std::u16string& name);
bool RemoveForbiddenShareNameCharacters(std::u16string& name);

// `text` without the blanks (spaces, tabs, line breaks) at both ends.
std::u16string TrimmedText(std::u16string_view text);

// The text of a dialog's control, at most `limit` characters.
std::u16string ControlText(HWND dialog, int control, int limit);

// The driver's user-interface library beside the package's INF file: the path from its first "oem" on
// replaced by the library's name (unchanged without "oem").
std::u16string UserInterfaceLibraryPath(std::u16string_view infPath);
// The folder of the package's INF file: the path cut before "oemsetup.inf" (unchanged without it).
std::u16string UserInterfaceLibraryFolder(std::u16string_view infPath);

// The longest text the window reads from the address or printer name edit, and from the share name edit.
inline constexpr int kTypedNameLimit = 300;
inline constexpr int kShareNameLimit = 81;

// The file name of the driver's user-interface library.
inline constexpr char16_t kUserInterfaceLibraryName[] = u"Jivfykmui.dll";
