#pragma once
// The process's table of modules: libraries loaded through LoadLibraryW (reference counted, with their
// DllMain), objects the dynamic linker loaded (taken in on first use and never unloaded), the program,
// resource-only images loaded as data files, and the system modules the platform provides itself. A
// module's handle is its mapping address; a data-file module's handle has its lowest bit set, as on
// Windows; a system module's is the address of its record.

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/resource_directory.h"
#include "base/system_modules.h"
#include "base/wintypes.h"

namespace winplat {

// Loads the library file, or references it again when it is loaded already; calls DllMain with
// DLL_PROCESS_ATTACH on first load. Null with the Win32 error in `error`.
HMODULE load_module(const std::filesystem::path& file, DWORD& error);
// Loads only the resources of a module file (LOAD_LIBRARY_AS_DATAFILE, LOAD_LIBRARY_AS_IMAGE_RESOURCE).
HMODULE load_module_as_data(const std::filesystem::path& file, DWORD& error);
// Loads a system module the platform provides (reference counted; its file is in the system folder).
HMODULE load_system_module(const SystemModule& module);
// Drops a reference; at zero calls DllMain with DLL_PROCESS_DETACH and unloads: a library the dynamic
// linker keeps mapped is no module any more all the same. False: not a module.
bool free_module(HMODULE module);
// Adds a reference, or pins the module for the life of the process. False: not a module.
bool reference_module(HMODULE module, bool pin);

bool is_module(HMODULE module);
HMODULE program_module();
std::filesystem::path program_file();
// The loaded module that contains the address, or null.
HMODULE module_at_address(const void* address);
// A loaded module by file name (case-insensitive) or by its file on disk; null when there is none.
// Data-file modules are not found this way.
HMODULE find_module_by_name(std::u16string_view file_name);
HMODULE find_module_by_file(const std::filesystem::path& file);

// The file of a loaded module; nothing for an unknown handle or a data-file module.
std::optional<std::filesystem::path> module_file(HMODULE module);
// An export of the module itself (never one of a library it depends on), or null.
void* module_export(HMODULE module, const char* name);
// The module's resources; nothing with ERROR_INVALID_HANDLE or ERROR_RESOURCE_DATA_NOT_FOUND in `error`.
std::optional<ResourceDirectory> module_resources(HMODULE module, DWORD& error);
// A number that differs for every load of a module (0 for an unknown handle), so caches keyed by a
// handle never mistake a later module at the same address for an unloaded one.
std::uint64_t module_serial(HMODULE module);

}  // namespace winplat
