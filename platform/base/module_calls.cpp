// The Windows-named module calls over the module table.

#include <string>
#include <type_traits>

#include "base/module_search.h"
#include "base/module_table.h"
#include "base/modules.h"
#include "base/winplat.h"

namespace {

constexpr DWORD kDataFileFlags =
    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
constexpr DWORD kGetModuleHandleExFlags = GET_MODULE_HANDLE_EX_FLAG_PIN |
                                          GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                                          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;

// A loaded module by name or path; null (the caller sets ERROR_MOD_NOT_FOUND) when it is not loaded.
HMODULE loaded_module(std::u16string_view name) {
  const std::u16string file_name = winplat::module_file_name(name);
  if (const winplat::SystemModule* system = winplat::system_module_for(file_name); system && system->always_loaded) {
    return winplat::load_system_module(*system);
  }
  if (winplat::is_bare_module_name(file_name)) return winplat::find_module_by_name(file_name);
  const auto file = winplat::map_path(file_name);
  return file ? winplat::find_module_by_file(*file) : nullptr;
}

// Windows' rule for a path that does not fit: truncated to nSize units including the terminator,
// answered with nSize and ERROR_INSUFFICIENT_BUFFER.
template <class Char>
DWORD copy_path(std::basic_string_view<Char> path, Char* buffer, DWORD size) {
  if (path.size() < size) {
    path.copy(buffer, path.size());
    buffer[path.size()] = 0;
    return static_cast<DWORD>(path.size());
  }
  if (size > 0) {
    path.copy(buffer, size - 1);
    buffer[size - 1] = 0;
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

// GetModuleFileNameW / GetModuleFileNameA: the module's Windows path, in UTF-16 or Windows-1252.
template <class Char>
DWORD module_path_into(HMODULE module, Char* buffer, DWORD size) {
  const auto file = winplat::module_file(module ? module : winplat::program_module());
  if (!file) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!buffer && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string path = winplat::to_windows_path(*file);
  if constexpr (std::is_same_v<Char, char>) {
    const std::string ansi = winplat::to_cp1252(path);
    return copy_path(std::string_view(ansi), buffer, size);
  } else {
    return copy_path(std::u16string_view(path), buffer, size);
  }
}

}  // namespace

WINBASEAPI HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (!lpLibFileName || hFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::u16string name = winplat::module_file_name({lpLibFileName, winplat::wide_length(lpLibFileName)});
  // A module of that file name that is loaded already is the one Windows binds, wherever it came from.
  if (winplat::is_bare_module_name(name)) {
    if (HMODULE loaded = winplat::find_module_by_name(name); loaded && winplat::reference_module(loaded, false)) {
      return loaded;
    }
  }
  // The system modules the platform provides have no file.
  if (const winplat::SystemModule* system = winplat::system_module_for(name)) {
    return winplat::load_system_module(*system);
  }
  const auto file = winplat::find_module_file(name);
  if (!file) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  HMODULE module = (dwFlags & kDataFileFlags) ? winplat::load_module_as_data(*file, error)
                                                : winplat::load_module(*file, error);
  if (!module) SetLastError(error);
  return module;
}

WINBASEAPI HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

WINBASEAPI HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  if (!lpLibFileName) return LoadLibraryExW(nullptr, nullptr, 0);
  return LoadLibraryExW(winplat::from_cp1252(lpLibFileName).c_str(), nullptr, 0);
}

WINBASEAPI BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  if (!winplat::free_module(hLibModule)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

WINBASEAPI FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  const HMODULE module = hModule ? hModule : winplat::program_module();
  if (!winplat::is_module(module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const char* name = lpProcName;
  if (IS_INTRESOURCE(lpProcName)) {
    // By ordinal: through the table the module declares with WINPLAT_EXPORT_ORDINALS.
    const auto ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpProcName));
    name = nullptr;
    const auto* table = static_cast<const winplat::OrdinalExport*>(winplat::module_export(module, "winplat_export_ordinals"));
    for (; table && table->name && !name; ++table) {
      if (table->ordinal == ordinal) name = table->name;
    }
  }
  void* symbol = name ? winplat::module_export(module, name) : nullptr;
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

WINBASEAPI HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  if (!lpModuleName) return winplat::program_module();
  HMODULE module = loaded_module({lpModuleName, winplat::wide_length(lpModuleName)});
  if (!module) SetLastError(ERROR_MOD_NOT_FOUND);
  return module;
}

WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return winplat::program_module();
  return GetModuleHandleW(winplat::from_cp1252(lpModuleName).c_str());
}

WINBASEAPI BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  if (phModule) *phModule = nullptr;
  const bool pin = dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN;
  const bool unchanged = dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!phModule || (dwFlags & ~kGetModuleHandleExFlags) || (pin && unchanged)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMODULE module;
  if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) module = winplat::module_at_address(lpModuleName);
  else if (!lpModuleName) module = winplat::program_module();
  else module = loaded_module({lpModuleName, winplat::wide_length(lpModuleName)});
  if (!module || (!unchanged && !winplat::reference_module(module, pin))) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  *phModule = module;
  return TRUE;
}

WINBASEAPI DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  return module_path_into(hModule, lpFilename, nSize);
}

WINBASEAPI DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  return module_path_into(hModule, lpFilename, nSize);
}

WINBASEAPI BOOL WINAPI DisableThreadLibraryCalls(HMODULE) { return TRUE; }
