#pragma once
// Which host executable CreateProcessW starts.

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/wintypes.h"

namespace winplat::spawn {

// The application name when given (a Windows path, relative to the current folder); else the command line's
// program name with ".exe" added when it has no extension, taken as a path when it has one, else searched in
// the calling program's folder, the current folder, the system folder, the 16-bit system folder, the Windows
// folder and PATH. Names match case-insensitively. Empty with the Win32 error in `error` when not found.
std::optional<std::filesystem::path> find_program(LPCWSTR application_name, std::u16string_view command_line,
                                                  DWORD& error);

}  // namespace winplat::spawn
