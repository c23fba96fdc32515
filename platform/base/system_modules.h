#pragma once
// Modules the platform itself provides in place of Windows system libraries (icmp.dll). LoadLibraryW of such
// a module's file name, bare or in the system folder, answers it without any file, and GetProcAddress finds
// the entries that the area providing it registered. A seam removes a module, or one of its entries, in every
// process of the machine root.

#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"

namespace winplat {

struct SystemModuleEntry {
  const char* name;
  void* address;
};

struct SystemModule {
  std::u16string file_name;  // as registered; names match it case-blind
  std::vector<SystemModuleEntry> entries;
  bool always_loaded = false;  // loaded in every process, as kernel32.dll is: GetModuleHandleW finds it
};

// Registers a module; areas call it while the platform library starts. Answers true, so that the call can
// initialise a static.
bool register_system_module(std::u16string_view file_name, std::vector<SystemModuleEntry> entries,
                            bool always_loaded = false);
// The module a LoadLibrary name (after module_file_name) stands for, unless the seam removed it; else null.
const SystemModule* system_module_for(std::u16string_view name);
// An entry of the module, unless the seam removed it; else null.
void* system_module_entry(const SystemModule& module, const char* name);

namespace seams {
// Removes a system module (LoadLibraryW then fails with ERROR_MOD_NOT_FOUND), or brings it back.
WINPLAT_VISIBLE void remove_system_module(std::u16string_view file_name, bool removed);
// Removes one entry of a system module (GetProcAddress then fails with ERROR_PROC_NOT_FOUND), or brings it back.
WINPLAT_VISIBLE void remove_system_module_entry(std::u16string_view file_name, std::string_view entry, bool removed);
}  // namespace seams

}  // namespace winplat
