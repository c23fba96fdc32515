// The printer's identity in the settings store: the four GUID texts in printer data that name its
// per-user keys, their removal with the printer, and the accounting DLL's cache path.

#include <cstring>

#include "base/uuid.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"
#include "spooler/winspool.h"

using registry_store::PerUserPath;

namespace {

constexpr const WCHAR* kIdentityValues[] = {kProfileKeyValue, kAccountingKeyValue, kUserKeyValue, kAcquiredKeyValue};
constexpr DWORD kIdentityBytes = 74;  // 36 characters and the terminator
constexpr REGSAM kDeleteAccess = 0x3001F;
constexpr DWORD kMaxCachePathBytes = 64 * 1024;

WCHAR* Name(const WCHAR* name) { return const_cast<WCHAR*>(name); }

// Deletes the subkeys of a key, last first; a subkey that has subkeys of its own stays.
int DeleteSubkeys(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, kDeleteAccess, &key) != ERROR_SUCCESS) return 1;
  DWORD count = 0;
  DWORD longest = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return 0;
  }
  std::vector<WCHAR> name(longest + 10);
  for (DWORD index = count; index-- > 0;) {
    DWORD chars = static_cast<DWORD>(name.size());
    if (RegEnumKeyExW(key, index, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      RegDeleteKeyW(key, name.data());
    }
  }
  RegCloseKey(key);
  return 1;
}

}  // namespace

int CRegistryOperations::DefinePrinterInReg() {
  DebugTrace("----->DefinePrinterInReg call");
  for (const WCHAR* value : kIdentityValues) {
    WCHAR text[101] = {};
    DWORD needed = 0;
    // Only a value that is not there is made anew: a new GUID for a value that merely failed to read
    // would orphan every user's keys.
    if (GetPrinterDataW(printer, Name(value), nullptr, reinterpret_cast<LPBYTE>(text), 200, &needed) !=
        ERROR_FILE_NOT_FOUND) {
      continue;
    }
    UUID uuid{};
    RPC_WSTR guid = nullptr;
    if (UuidCreate(&uuid) != RPC_S_OK || UuidToStringW(&uuid, &guid) != RPC_S_OK) continue;
    SetPrinterDataW(printer, Name(value), REG_SZ, reinterpret_cast<LPBYTE>(guid), kIdentityBytes);
    RpcStringFreeW(&guid);
  }
  DWORD one = 1;
  SetPrinterDataW(printer, Name(u"CustomDeviceCapabilityType_5048"), REG_DWORD, reinterpret_cast<LPBYTE>(&one),
                  sizeof one);
  return 1;
}

int CRegistryOperations::ReadKeyNameInto(const WCHAR* valueName, WCHAR* buffer) {
  std::memset(buffer, 0, 100 * sizeof(WCHAR));
  DWORD size = 99 * sizeof(WCHAR);  // the terminator of the 100 characters stays
  if (!ReadPrinterValue(valueName, buffer, REG_SZ, &size)) return 0;
  // Printer data may hold anything: a name that is empty or holds a separator would reach another key (or
  // the folder of all printers' keys) wherever it is used, so it counts as no name.
  if (registry_store::IsPlainKeyName(buffer)) return 1;
  std::memset(buffer, 0, 100 * sizeof(WCHAR));
  return 0;
}

int CRegistryOperations::GetPrinterKeyName(WCHAR* buffer) { return ReadKeyNameInto(kProfileKeyValue, buffer); }
int CRegistryOperations::GetAcquiredInfoKeyName(WCHAR* buffer) { return ReadKeyNameInto(kAcquiredKeyValue, buffer); }
int CRegistryOperations::GetUserKeyName(WCHAR* buffer) { return ReadKeyNameInto(kUserKeyValue, buffer); }
int CRegistryOperations::GetAccountingKeyName(WCHAR* buffer) {
  return ReadKeyNameInto(kAccountingKeyValue, buffer);
}

int CRegistryOperations::DeletePrinterUserKeys() {
  WCHAR profileKey[100];
  const bool haveProfileKey = GetPrinterKeyName(profileKey) && *profileKey;
  if (haveProfileKey) DeleteSubkeys(HKEY_CURRENT_USER, PerUserPath(profileKey));
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Printers\\Information\\Nimbel", 0, kDeleteAccess, &root) != ERROR_SUCCESS) {
    return 1;
  }
  for (const WCHAR* value : kIdentityValues) {
    WCHAR keyName[100];
    if (ReadKeyNameInto(value, keyName) && *keyName) RegDeleteKeyW(root, keyName);
  }
  RegCloseKey(root);
  return 1;
}

int CRegistryOperations::GetAccountingCachePath(std::u16string* accountingKeyName, std::u16string* cachePath) {
  WCHAR keyName[100];
  if (!GetAccountingKeyName(keyName)) return 0;
  *accountingKeyName = keyName;
  cachePath->clear();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (PerUserPath(keyName) + u"\\").c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return 1;
  }
  DWORD size = 0;
  int result = 1;
  if (RegQueryValueExW(key, u"C532", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    const auto bytes = registry_store::QueryValueBytes(key, u"C532", kMaxCachePathBytes);
    if (bytes) {
      *cachePath = registry_store::TextFromBytes(bytes->data(), bytes->size(), bytes->size());
    } else {
      result = 0;
    }
  }
  RegCloseKey(key);
  return result;
}
