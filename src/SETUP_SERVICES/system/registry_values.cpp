#include "registry_values.h"

#include <algorithm>
#include <vector>

#include "system_services.h"

LSTATUS OpenMachineKey(const std::u16string& path, bool create, RegistryKey& key) {
  HKEY opened = nullptr;
  const LSTATUS status = create ? RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr,
                                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened, nullptr)
                                : RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &opened);
  if (status == ERROR_SUCCESS) key.reset(opened);
  return status;
}

LSTATUS WriteTextWithoutNul(HKEY key, const WCHAR* name, const std::u16string& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                        static_cast<DWORD>(text.size() * sizeof(WCHAR)));
}

std::optional<std::u16string> ReadText(HKEY key, const WCHAR* name) {
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  // An odd byte count still fits: the buffer is rounded up to whole characters.
  std::vector<WCHAR> text(size / sizeof(WCHAR) + 1, u'\0');
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::u16string read(text.data(), size / sizeof(WCHAR));
  // A text stored with its NUL (or more than one) reads the same as one stored without.
  read.erase(std::min(read.find(u'\0'), read.size()));
  return read;
}

std::int32_t DeniedOrFailed(DWORD error) { return error == ERROR_ACCESS_DENIED ? kSystemNoRights : kSystemFailed; }
