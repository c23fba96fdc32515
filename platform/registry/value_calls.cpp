// The registry calls that read, write and delete values.

#include <cstring>

#include "registry/access_rights.h"
#include "registry/names.h"
#include "registry/registry.h"

using winplat::registry::OpenKey;
using winplat::registry::resolve_key_with_access;
using winplat::registry::text_of;

WINBASEAPI LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                           LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG result = resolve_key_with_access(hKey, KEY_QUERY_VALUE, &key); result != ERROR_SUCCESS) {
    return result;
  }
  winplat::registry::Value value;
  if (const LONG result = key.store->get_value(key.key, text_of(lpValueName), &value); result != ERROR_SUCCESS) {
    return result;
  }
  if (lpType) *lpType = value.type;
  if (!lpcbData) return ERROR_SUCCESS;
  // The stored bytes come back as they are: no terminator is added to a text.
  const auto size = static_cast<DWORD>(value.data.size());
  if (lpData && *lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  if (lpData && size) std::memcpy(lpData, value.data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

WINBASEAPI LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                                         DWORD cbData) {
  if (!lpData && cbData) return ERROR_NOACCESS;
  OpenKey key;
  if (const LONG result = resolve_key_with_access(hKey, KEY_SET_VALUE, &key); result != ERROR_SUCCESS) {
    return result;
  }
  return key.store->set_value(key.key, text_of(lpValueName), dwType, std::span<const BYTE>(lpData, cbData));
}

WINBASEAPI LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  OpenKey key;
  if (const LONG result = resolve_key_with_access(hKey, KEY_SET_VALUE, &key); result != ERROR_SUCCESS) {
    return result;
  }
  return key.store->delete_value(key.key, text_of(lpValueName));
}
