// The registry calls that list subkeys and values and describe a key.

#include <cstring>

#include "base/filetime.h"
#include "registry/access_rights.h"
#include "registry/registry.h"

using winplat::registry::OpenKey;
using winplat::registry::resolve_key_with_access;

namespace {

FILETIME filetime_of(std::int64_t unix_ms) {
  return winplat::filetime_from_unix(unix_ms / 1000, (unix_ms % 1000) * 1000000);
}

// Copies a name with its terminator when the buffer of `*capacity` characters holds both, and reports
// the characters copied without the terminator; ERROR_MORE_DATA leaves `*capacity` as it was.
LONG copy_name(const std::u16string& name, LPWSTR buffer, LPDWORD capacity) {
  if (*capacity <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *capacity = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Keys have no class here: an empty one, as for any key created without.
LONG copy_empty_class(LPWSTR buffer, LPDWORD capacity) {
  if (buffer) {
    if (*capacity < 1) return ERROR_MORE_DATA;
    buffer[0] = u'\0';
  }
  if (capacity) *capacity = 0;
  return ERROR_SUCCESS;
}

}  // namespace

WINBASEAPI LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                                        LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                                        PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG result = resolve_key_with_access(hKey, KEY_ENUMERATE_SUB_KEYS, &key); result != ERROR_SUCCESS) {
    return result;
  }
  winplat::registry::Subkey subkey;
  if (const LONG result = key.store->subkey_at(key.key, dwIndex, &subkey); result != ERROR_SUCCESS) return result;
  if (const LONG result = copy_name(subkey.name, lpName, lpcchName); result != ERROR_SUCCESS) return result;
  if (const LONG result = copy_empty_class(lpClass, lpcchClass); result != ERROR_SUCCESS) return result;
  if (lpftLastWriteTime) *lpftLastWriteTime = filetime_of(subkey.last_write_ms);
  return ERROR_SUCCESS;
}

WINBASEAPI LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                                        LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG result = resolve_key_with_access(hKey, KEY_QUERY_VALUE, &key); result != ERROR_SUCCESS) {
    return result;
  }
  winplat::registry::NamedValue value;
  if (const LONG result = key.store->value_at(key.key, dwIndex, &value); result != ERROR_SUCCESS) return result;
  if (const LONG result = copy_name(value.name, lpValueName, lpcchValueName); result != ERROR_SUCCESS) {
    return result;
  }
  if (lpType) *lpType = value.value.type;
  if (!lpcbData) return ERROR_SUCCESS;
  const auto size = static_cast<DWORD>(value.value.data.size());
  if (lpData && *lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  if (lpData && size) std::memcpy(lpData, value.value.data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

WINBASEAPI LSTATUS WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                           LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                           LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                                           LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                           PFILETIME lpftLastWriteTime) {
  if (lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG result = resolve_key_with_access(hKey, KEY_QUERY_VALUE, &key); result != ERROR_SUCCESS) {
    return result;
  }
  winplat::registry::KeyInfo info;
  if (const LONG result = key.store->info(key.key, &info); result != ERROR_SUCCESS) return result;
  if (const LONG result = copy_empty_class(lpClass, lpcchClass); result != ERROR_SUCCESS) return result;
  // The "cb" counts of names are characters without the terminator, as on Windows.
  if (lpcSubKeys) *lpcSubKeys = info.subkeys;
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = info.max_subkey_name;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = info.values;
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = info.max_value_name;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = info.max_value_data;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = filetime_of(info.last_write_ms);
  return ERROR_SUCCESS;
}
