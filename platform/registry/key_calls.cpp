// The registry calls that open, create, delete and flush keys.

#include "base/winplat.h"
#include "registry/access_rights.h"
#include "registry/names.h"
#include "registry/open_keys.h"
#include "registry/registry.h"

using winplat::registry::Hive;
using winplat::registry::KeyId;
using winplat::registry::OpenKey;
using winplat::registry::text_of;

namespace {

bool is_predefined(HKEY hkey) {
  Hive hive;
  return winplat::registry::predefined_hive(hkey, &hive);
}

// NULL, "", and this computer's name with or without the leading backslashes.
bool names_this_computer(LPCWSTR machine) {
  std::u16string_view name = text_of(machine);
  if (name.empty()) return true;
  if (name.starts_with(u"\\\\")) name.remove_prefix(2);
  return winplat::equal_ignoring_case(name, winplat::computer_name());
}

}  // namespace

WINBASEAPI LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                        PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if (ulOptions & ~REG_OPTION_OPEN_LINK) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG result = winplat::registry::resolve_key(hKey, &key); result != ERROR_SUCCESS) return result;
  if (const LONG result = key.store->open_key(key.key, text_of(lpSubKey), &key.key); result != ERROR_SUCCESS) {
    return result;
  }
  if (const LONG result = winplat::registry::grant_access(key.hive, samDesired, &key.access);
      result != ERROR_SUCCESS) {
    return result;
  }
  // A predefined key opened again is the same handle.
  *phkResult = text_of(lpSubKey).empty() && is_predefined(hKey) ? hKey
                                                                : winplat::registry::insert_key_handle(std::move(key));
  return ERROR_SUCCESS;
}

WINBASEAPI LSTATUS WINAPI RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  if (text_of(lpSubKey).empty()) {
    OpenKey key;
    if (const LONG result = winplat::registry::resolve_key(hKey, &key); result != ERROR_SUCCESS) return result;
    *phkResult = hKey;
    return ERROR_SUCCESS;
  }
  return RegOpenKeyExW(hKey, lpSubKey, 0, winplat::registry::kMaximumAllowed, phkResult);
}

WINBASEAPI LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD dwOptions,
                                          REGSAM samDesired, LPSECURITY_ATTRIBUTES, PHKEY phkResult,
                                          LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  // Volatile keys would vanish at a restart; with no restart here they are kept like any other.
  if (!lpSubKey || (dwOptions & ~REG_OPTION_VOLATILE)) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG result = winplat::registry::resolve_key(hKey, &key); result != ERROR_SUCCESS) return result;
  // Creating is checked against the user's rights in the hive, not the access of hKey.
  bool created = false;
  LONG result;
  if (winplat::registry::may_change(key.hive)) {
    result = key.store->create_key(key.key, lpSubKey, &key.key, &created);
  } else {
    result = key.store->open_key(key.key, lpSubKey, &key.key);
    if (result == ERROR_FILE_NOT_FOUND) result = ERROR_ACCESS_DENIED;
  }
  if (result == ERROR_SUCCESS) result = winplat::registry::grant_access(key.hive, samDesired, &key.access);
  if (result != ERROR_SUCCESS) return result;
  *phkResult = winplat::registry::insert_key_handle(std::move(key));
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

WINBASEAPI LSTATUS WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  if (text_of(lpSubKey).empty() && is_predefined(hKey)) {
    *phkResult = hKey;
    return ERROR_SUCCESS;
  }
  return RegCreateKeyExW(hKey, lpSubKey ? lpSubKey : u"", 0, nullptr, REG_OPTION_NON_VOLATILE,
                         winplat::registry::kMaximumAllowed, nullptr, phkResult, nullptr);
}

WINBASEAPI LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  if (is_predefined(hKey)) return ERROR_SUCCESS;
  return winplat::registry::close_key_handle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

WINBASEAPI LSTATUS WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG result = winplat::registry::resolve_key(hKey, &key); result != ERROR_SUCCESS) return result;
  // The access of hKey does not matter: the key to delete is opened for deletion on its own.
  KeyId doomed = 0;
  if (const LONG result = key.store->open_key(key.key, lpSubKey, &doomed); result != ERROR_SUCCESS) return result;
  if (!winplat::registry::may_change(key.hive)) return ERROR_ACCESS_DENIED;
  return key.store->delete_key(doomed);
}

WINBASEAPI LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  OpenKey key;
  if (const LONG result = winplat::registry::resolve_key(hKey, &key); result != ERROR_SUCCESS) return result;
  if (lpSubKey) {
    KeyId doomed = 0;
    if (const LONG result = key.store->open_key(key.key, lpSubKey, &doomed); result != ERROR_SUCCESS) return result;
    if (!winplat::registry::may_change(key.hive)) return ERROR_ACCESS_DENIED;
    return key.store->delete_tree(doomed, false);
  }
  // Emptying hKey itself works through hKey: it must allow enumerating, and deleting values if it has any.
  if (const LONG result = winplat::registry::require_access(key, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
      result != ERROR_SUCCESS) {
    return result;
  }
  winplat::registry::KeyInfo info;
  if (const LONG result = key.store->info(key.key, &info); result != ERROR_SUCCESS) return result;
  if (info.values > 0) {
    if (const LONG result = winplat::registry::require_access(key, KEY_SET_VALUE); result != ERROR_SUCCESS) {
      return result;
    }
  }
  if (!winplat::registry::may_change(key.hive)) return ERROR_ACCESS_DENIED;
  return key.store->delete_tree(key.key, true);
}

WINBASEAPI LSTATUS WINAPI RegFlushKey(HKEY hKey) {
  OpenKey key;
  if (const LONG result = winplat::registry::resolve_key(hKey, &key); result != ERROR_SUCCESS) return result;
  return key.store->flush(key.key);
}

WINBASEAPI LSTATUS WINAPI RegConnectRegistryW(LPCWSTR lpMachineName, HKEY hKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  Hive hive;
  if (!winplat::registry::predefined_hive(hKey, &hive) || (hive != Hive::local_machine && hive != Hive::users)) {
    return ERROR_INVALID_HANDLE;
  }
  // No other machine's registry is reachable from here: answer at once instead of waiting on the network.
  if (!names_this_computer(lpMachineName)) return ERROR_BAD_NETPATH;
  *phkResult = hKey;
  return ERROR_SUCCESS;
}
