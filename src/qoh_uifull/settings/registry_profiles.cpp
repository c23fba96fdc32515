// Saved profiles: one subkey per profile under the printer's profile key in the user's registry, holding
// the settings bytes and the stamp record; the default profile "Jiv Config" is printer data "DefConfig".
// Profiles of the older layout are converted to the current one.

#include <cstring>
#include <memory>
#include <vector>

#include "entry/value_names.h"
#include "profiles/legacy_profile.h"
#include "settings/description_lists.h"
#include "settings/plot_devmode.h"
#include "settings/printer_description.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"
#include "sheet/stamp_settings.h"

using registry_store::PerUserPath;

namespace {

constexpr char16_t kDefaultProfileName[] = u"Jiv Config";
constexpr char16_t kSettingsValue[] = u"B9098AMC";
constexpr char16_t kStampValue[] = u"B9098STA";
constexpr char16_t kLegacySettingsValue[] = u"B9098A";
constexpr char16_t kLegacyExtraValue[] = u"EAD0F69";

enum ProfileKind { kWriteProfile = 1, kDeleteProfile = 2, kReadProfile = 3 };

// Reads a value into a zeroed buffer of exactly `size` bytes; a value that does not fit leaves zeros.
LONG ReadExact(HKEY key, const WCHAR* name, void* buffer, DWORD size) {
  std::memset(buffer, 0, size);
  DWORD read = size;
  const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, static_cast<LPBYTE>(buffer), &read);
  if (result != ERROR_SUCCESS) std::memset(buffer, 0, size);
  return result;
}

// A value that is already absent counts as deleted.
LONG DeleteValueIfPresent(HKEY key, const WCHAR* name) {
  const LONG result = RegDeleteValueW(key, name);
  return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

// Writes a profile over what its key held, so that a failed write never costs the profile it replaces: the
// settings, the stamp record or (without one) no stamp value, and none of the older layout's values, which
// would otherwise be converted over the new settings. Stops at the first failure and answers it.
LONG WriteProfileValues(HKEY key, const StampSettings* stamp, const BYTE* settings) {
  LONG result = RegSetValueExW(key, kSettingsValue, 0, REG_BINARY, settings, kStoredDevModeSize);
  if (result == ERROR_SUCCESS) {
    result = stamp ? RegSetValueExW(key, kStampValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(stamp),
                                    sizeof(StampSettings))
                   : DeleteValueIfPresent(key, kStampValue);
  }
  if (result == ERROR_SUCCESS) result = DeleteValueIfPresent(key, kLegacySettingsValue);
  if (result == ERROR_SUCCESS) result = DeleteValueIfPresent(key, kLegacyExtraValue);
  const LONG flushed = RegFlushKey(key);
  return result != ERROR_SUCCESS ? result : flushed;
}

}  // namespace

LONG CRegistryOperations::ProfileOperation(int kind, const WCHAR* name, int stampFlag, StampSettings* stamp,
                                           BYTE* settings) {
  if (kind != kWriteProfile && kind != kDeleteProfile && kind != kReadProfile) return ERROR_SUCCESS;
  if (!name || (kind != kDeleteProfile && (!settings || !stamp))) return ERROR_INVALID_PARAMETER;
  if (kind == kReadProfile && std::u16string_view(name) == kDefaultProfileName) {
    // Read aside, so that a failed read leaves the caller's settings as they were.
    std::vector<BYTE> read(kStoredDevModeSize, 0);
    DWORD size = kStoredDevModeSize;
    if (!ReadPrinterValue(u"DefConfig", read.data(), REG_BINARY, &size)) return ERROR_FILE_NOT_FOUND;
    std::memcpy(settings, read.data(), kStoredDevModeSize);
    InitStampSettings(printer, stamp);
    return ERROR_SUCCESS;
  }
  // Without the printer's profile key name every printer's profiles would land in one shared key; and a
  // name holding a backslash would reach outside the profile's own key.
  ReadPrinterKeyNameIntoStore();
  if (!*printerKeyName) return ERROR_FILE_NOT_FOUND;
  if (std::u16string_view(name).find(u'\\') != std::u16string_view::npos || !*name) return ERROR_INVALID_NAME;
  const std::u16string base = PerUserPath(printerKeyName) + u"\\";
  HKEY key = nullptr;
  LONG result = ERROR_SUCCESS;
  switch (kind) {
    case kWriteProfile: {
      DWORD disposition = 0;
      result = RegCreateKeyExW(HKEY_CURRENT_USER, (base + name).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key, &disposition);
      if (result != ERROR_SUCCESS) return result;
      result = WriteProfileValues(key, stampFlag ? stamp : nullptr, settings);
      if (result == ERROR_SUCCESS || disposition != REG_CREATED_NEW_KEY) break;
      // A key this write made does not outlive its failure; one that was there (another sheet may have stored
      // the profile meanwhile) keeps what it holds.
      RegCloseKey(key);
      key = nullptr;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, base.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return result;
      RegDeleteKeyW(key, name);
      break;
    }
    case kDeleteProfile:
      result = RegOpenKeyExW(HKEY_CURRENT_USER, base.c_str(), 0, KEY_ALL_ACCESS, &key);
      if (result != ERROR_SUCCESS) return result;
      result = RegDeleteKeyW(key, EncodeProfileKeyName(name).GetString());
      RegFlushKey(key);
      break;
    default:
      result = RegOpenKeyExW(HKEY_CURRENT_USER, (base + name).c_str(), 0, KEY_QUERY_VALUE, &key);
      if (result != ERROR_SUCCESS) return result;
      ReadExact(key, kSettingsValue, settings, kStoredDevModeSize);
      if (ReadExact(key, kStampValue, stamp, sizeof(StampSettings)) != ERROR_SUCCESS) InitStampSettings(printer, stamp);
      result = ERROR_SUCCESS;
      break;
  }
  RegCloseKey(key);
  return result;
}

int CRegistryOperations::ConvertLegacyProfileEntry(const std::u16string& name, const std::u16string& keyPath,
                                                   const PrinterDescription* description) {
  HKEY key = nullptr;
  const std::u16string path = keyPath + u"\\" + EncodeProfileKeyName(name.c_str()).GetString();
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 1;
  BYTE legacy[kLegacyRecordSize];
  if (ReadExact(key, kLegacySettingsValue, legacy, sizeof legacy) == ERROR_SUCCESS) {
    auto devMode = std::make_unique<DriverDevMode>();
    std::memset(static_cast<void*>(devMode.get()), 0, sizeof(DriverDevMode));
    CPlotDevMode().FillDefaults(printer, devMode.get(), FALSE, description, 0);
    ConvertLegacyProfile(legacy, devMode.get(), description);
    RegSetValueExW(key, kSettingsValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(devMode.get()),
                   kStoredDevModeSize);
  }
  RegDeleteValueW(key, kLegacyExtraValue);
  RegDeleteValueW(key, kLegacySettingsValue);
  RegCloseKey(key);
  return 1;
}

void CRegistryOperations::ConvertLegacyProfiles(const PrinterDescription* description) {
  std::u16string name;
  std::u16string keyPath;
  if (FirstProfileName(&name, &keyPath)) ConvertLegacyProfileEntry(name, keyPath, description);
  // The enumeration closes the profile key when it runs out of names.
  while (NextProfileName(&name)) ConvertLegacyProfileEntry(name, keyPath, description);
}

int CRegistryOperations::CreateDefaultProfiles() {
  std::u16string path;
  if (OpenProfileKey(&path)) {
    RegDeleteKeyW(openKey, EncodeProfileKeyName(kDefaultProfileName).GetString());
    RegCloseKey(openKey);
    openKey = nullptr;
  }
  auto description = std::make_unique<PrinterDescription>();
  std::memset(static_cast<void*>(description.get()), 0, sizeof(PrinterDescription));
  if (ReadFullDescription(this, description.get(), 1) && description->UpPos != 0) {
    ConvertLegacyProfiles(description.get());
  }
  FreeDescriptionLists(*description);
  return 0;
}
