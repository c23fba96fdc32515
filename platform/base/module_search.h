#pragma once
// How a module name becomes a file: Windows' naming rules and the search order for bare file names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace winplat {

// A name without an extension stands for "<name>.dll"; a trailing '.' means "no extension".
std::u16string module_file_name(std::u16string_view name);

// A bare file name carries no folder or drive.
bool is_bare_module_name(std::u16string_view name);

// The file a module name stands for: a path is mapped into the machine root; a bare file name is looked
// for, case-insensitively, in the program's folder, the system folder, the current folder, then each
// folder of WINPLAT_MODULE_PATH (';'-separated Windows or host paths). Nothing when there is no such file.
std::optional<std::filesystem::path> find_module_file(std::u16string_view name);

}  // namespace winplat
