// The printer's stamp defaults, the user's remembered credentials and the user's other small values.
// The logon credential is kept only as a data-protection blob of the user, never in clear text and never
// in the trace.

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/dpapi.h"
#include "base/memory.h"
#include "settings/printer_description.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"

namespace {

constexpr const WCHAR* kCredentialNames[] = {u"User", u"LogOn", u"Token"};
constexpr int kLogOn = 1;
constexpr DWORD kStampTextBytes = 2048;
constexpr DWORD kMaxCredentialBytes = 64 * 1024;
constexpr std::int32_t kMaxStandardMedia = 1000;

// Protected credential bytes; empty when the platform refuses.
std::vector<BYTE> Protect(const std::u16string& text) {
  DATA_BLOB in{static_cast<DWORD>(text.size() * sizeof(char16_t)),
               reinterpret_cast<BYTE*>(const_cast<char16_t*>(text.data()))};
  DATA_BLOB out{};
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return {};
  std::vector<BYTE> blob(out.pbData, out.pbData + out.cbData);
  LocalFree(out.pbData);
  return blob;
}

// The credential text of a protected blob; nothing when it does not unprotect.
std::optional<std::vector<BYTE>> Unprotect(std::vector<BYTE> blob) {
  DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return std::nullopt;
  }
  std::vector<BYTE> text(out.pbData, out.pbData + out.cbData);
  std::fill_n(out.pbData, out.cbData, BYTE{0});
  LocalFree(out.pbData);
  return text;
}

}  // namespace

// ---- Stamps ----

std::u16string CRegistryOperations::StampValueName(int kind) {
  switch (kind) {
    case 0:
      return u"STDEF";
    case 1:
      return u"STPOS";
    case 3:
      return u"STFN";
    case 4:
      return u"STFS";
    default:
      return {};
  }
}

std::int32_t CRegistryOperations::ReadStampValue(int kind) {
  const std::u16string name = StampValueName(kind);
  std::int32_t value = 0;
  DWORD size = 4;
  if (name.empty() || !ReadPrinterValue(name.c_str(), &value, REG_DWORD, &size)) return kind == 0 ? 9999 : 0;
  return value;
}

int CRegistryOperations::WriteStampValue(int kind, std::int32_t value) {
  const std::u16string name = StampValueName(kind);
  return !name.empty() && WritePrinterValue(name.c_str(), &value, REG_DWORD, 4);
}

std::u16string CRegistryOperations::ReadStampText() {
  std::vector<WCHAR> text(kStampTextBytes, u'\0');  // 4096 bytes, more than the 2048 read
  DWORD size = kStampTextBytes;
  if (!ReadPrinterValue(u"STTEXT", text.data(), REG_SZ, &size)) return {};
  return text.data();
}

int CRegistryOperations::WriteStampText(const std::u16string& text) {
  const auto bytes = static_cast<DWORD>(std::min<std::size_t>(text.size() * sizeof(char16_t), kStampTextBytes));
  return WritePrinterValue(u"STTEXT", text.c_str(), REG_SZ, bytes);
}

int CRegistryOperations::RefreshStampText() { return WriteStampText(ReadStampText()); }

// ---- Credentials ----

void CRegistryOperations::WriteCredentialValue(const WCHAR* text, int kind) {
  if (!text || kind < 0 || kind > 2) return;
  HKEY key = OpenUserKey(nullptr);
  if (!key) return;
  const std::u16string value(text);
  std::vector<BYTE> bytes;
  if (kind == kLogOn) {
    bytes = Protect(value);
  } else {
    const auto* begin = reinterpret_cast<const BYTE*>(value.data());
    bytes.assign(begin, begin + value.size() * sizeof(char16_t));
  }
  if (kind != kLogOn || !bytes.empty()) {
    RegSetValueExW(key, kCredentialNames[kind], 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  RegCloseKey(key);
}

LONG CRegistryOperations::ReadCredentialValue(int kind, WCHAR* buffer, DWORD* size) {
  if (kind < 0 || kind > 2 || !buffer || !size) return ERROR_INVALID_PARAMETER;
  HKEY key = OpenUserKey(nullptr);
  if (!key) return ERROR_FILE_NOT_FOUND;
  std::memset(buffer, 0, *size);
  const DWORD room = *size >= sizeof(WCHAR) ? *size - sizeof(WCHAR) : 0;  // the terminator stays
  DWORD stored = 0;
  LONG result = RegQueryValueExW(key, kCredentialNames[kind], nullptr, nullptr, nullptr, &stored);
  std::optional<std::vector<BYTE>> text;
  if (result == ERROR_SUCCESS) {
    text = registry_store::QueryValueBytes(key, kCredentialNames[kind], kMaxCredentialBytes);
    if (text && kind == kLogOn) text = Unprotect(std::move(*text));
    if (!text) result = ERROR_INVALID_DATA;
  }
  RegCloseKey(key);
  if (result == ERROR_FILE_NOT_FOUND) *size = 0;
  if (result != ERROR_SUCCESS) return result;
  const DWORD bytes = static_cast<DWORD>(text->size()) & ~DWORD{1};
  if (bytes > room) {
    *size = bytes + sizeof(WCHAR);
    std::fill(text->begin(), text->end(), BYTE{0});
    return ERROR_MORE_DATA;
  }
  std::memcpy(buffer, text->data(), bytes);
  std::fill(text->begin(), text->end(), BYTE{0});
  *size = bytes;
  return ERROR_SUCCESS;
}

void CRegistryOperations::DeleteCredentialValue(int kind) {
  if (kind >= 0 && kind <= 2) {
    if (HKEY key = OpenUserKey(nullptr)) {
      RegDeleteValueW(key, kCredentialNames[kind]);
      RegCloseKey(key);
    }
  } else if (kind == 3) {
    if (HKEY key = OpenUserKey(kAccountingKeyValue)) {
      for (const WCHAR* name : {u"F3218", u"F3219", u"F3220"}) RegDeleteValueW(key, name);
      RegCloseKey(key);
    }
  }
}

// ---- The CAD plot-driver warning ----

int CRegistryOperations::SetCadWarningSuppressed(std::int32_t flag) {
  return WriteUserKeyValue(u"NW01", &flag, REG_BINARY, 4);
}

std::int32_t CRegistryOperations::IsCadWarningSuppressed() {
  HKEY key = OpenUserKey(nullptr);
  if (!key) return 0;
  auto description = std::make_unique<PrinterDescription>();
  std::int32_t suppressed = 0;
  if (ReadStoredDescription(description.get())) {
    char version[sizeof kDescriptionVersionText] = {};
    DWORD size = sizeof version;
    const bool same = RegQueryValueExW(key, u"NW02", nullptr, nullptr, reinterpret_cast<LPBYTE>(version), &size) ==
                          ERROR_SUCCESS &&
                      std::strncmp(version, description->VersionText, sizeof version) == 0;
    if (same) {
      size = sizeof suppressed;
      if (RegQueryValueExW(key, u"NW01", nullptr, nullptr, reinterpret_cast<LPBYTE>(&suppressed), &size) !=
          ERROR_SUCCESS) {
        suppressed = 0;
      }
    } else {
      // An answer given under another description version no longer counts.
      std::memcpy(version, description->VersionText, sizeof version);
      RegSetValueExW(key, u"NW02", 0, REG_BINARY, reinterpret_cast<const BYTE*>(version), sizeof version);
    }
  }
  RegCloseKey(key);
  return suppressed;
}

// ---- Controller version, host, HTTP mark ----

std::u16string CRegistryOperations::ReadControllerVersion() {
  // Written with up to 48 bytes; read with the same capacity and a terminator that stays.
  WCHAR version[25] = {};
  WCHAR keyName[100];
  if (GetAcquiredInfoKeyName(keyName) && *keyName && ReadAcquiredUserValue(keyName, u"F253A", version, 48)) {
    return version;
  }
  std::memset(version, 0, sizeof version);
  DWORD size = 48;
  if (!ReadPrinterValue(u"F253A", version, REG_SZ, &size)) return {};
  return version;
}

int CRegistryOperations::ReadPrinterHostValue(WCHAR* buffer, DWORD capacity) {
  if (!buffer || capacity < sizeof(WCHAR)) return 0;
  std::memset(buffer, 0, capacity);
  DWORD size = capacity - sizeof(WCHAR);
  return ReadPrinterValue(u"DF5A4", buffer, REG_SZ, &size);
}

std::int32_t CRegistryOperations::ReadHttpMark() {
  std::int32_t mark = 0;
  return ReadUserKeyValue(u"HTTP01", &mark, 4) ? mark : 0;
}

void CRegistryOperations::MarkHttpUsed() {
  const std::int32_t one = 1;
  WriteUserKeyValue(u"HTTP01", &one, REG_BINARY, 4);
}

// ---- The user's standard media ----

int CRegistryOperations::ReadUserStandardMedia(PrinterDescription* description) {
  HKEY key = nullptr;
  const LONG opened = OpenUserKeyForQuery(&key);
  description->StandMediaList = nullptr;
  int result = 1;
  // The count comes from a stored image: a damaged one is not allocated for.
  if (description->StandMediaCount < 0 || description->StandMediaCount > kMaxStandardMedia) {
    description->StandMediaCount = 0;
  }
  if (description->StandMediaCount > 0) {
    const auto bytes = static_cast<DWORD>(description->StandMediaCount) * sizeof(StandardMediaDefinition);
    auto* list = static_cast<StandardMediaDefinition*>(LocalAlloc(LPTR, bytes));
    if (!list) {
      result = 0;
    } else {
      DWORD size = bytes;
      if (opened == ERROR_SUCCESS &&
          RegQueryValueExW(key, u"StandMedia", nullptr, nullptr, reinterpret_cast<LPBYTE>(list), &size) ==
              ERROR_SUCCESS) {
        description->StandMediaList = list;
      } else {
        LocalFree(list);
        description->StandMediaCount = 0;
      }
    }
  }
  if (opened == ERROR_SUCCESS) RegCloseKey(key);
  return result;
}
