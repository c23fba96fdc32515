/*
 * Finds the module holding this code by the address of one of its own functions. It finds the
 * user-interface DLL's full path by module name, through a fixed 300-character buffer.
 */
#include "entry/own_module.h"

#include <algorithm>
#include <array>

#include "base/modules.h"

namespace {
constexpr DWORD kPathCapacity = 300;
}  // namespace

HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

std::u16string UiModulePath() {
  const HMODULE module = GetModuleHandleW(kUiModuleName);
  if (module == nullptr) return {};
  std::array<WCHAR, kPathCapacity> path{};
  const DWORD length = GetModuleFileNameW(module, path.data(), kPathCapacity);
  if (length == 0) return {};
  // A path that fills the buffer is cut to 299 characters.
  return std::u16string(path.data(), std::min<DWORD>(length, kPathCapacity - 1));
}
