// The parsed description and definition record kept in printer data (shared by all users), and the
// per-user copy of a description in the user key. Stored images are byte images: pointer words in them
// are zeroed when written and never taken over when read.

#include <cstring>
#include <memory>

#include "base/memory.h"
#include "settings/definition_file.h"
#include "settings/description_lists.h"
#include "settings/description_parse.h"
#include "settings/model_defaults.h"
#include "settings/printer_description.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"
#include "settings/ui_def_record.h"
#include "spooler/winspool.h"
#include "ui/afxwin.h"

using registry_store::PerUserPath;

namespace {

constexpr DWORD kDescriptionBytes = sizeof(PrinterDescription);
static_assert(kDescriptionBytes == 6712);

void ForgetPointers(PrinterDescription* description) {
  description->MediaList = nullptr;
  description->StandMediaList = nullptr;
  description->AcqMediaKeys = nullptr;
  description->AcqMediaNames = nullptr;
  description->AcqMediaFlags = nullptr;
}

bool IsCurrent(const PrinterDescription& description) {
  return std::memcmp(description.VersionText, kDescriptionVersionText, sizeof kDescriptionVersionText) == 0;
}

std::unique_ptr<PrinterDescription> ZeroedDescription() {
  auto description = std::make_unique<PrinterDescription>();
  std::memset(static_cast<void*>(description.get()), 0, kDescriptionBytes);
  return description;
}

// The stored image of a description: its bytes without its pointers and without the open sheet's page
// state, which belongs to one showing only.
std::unique_ptr<PrinterDescription> StoredImage(const PrinterDescription& description) {
  auto image = ZeroedDescription();
  std::memcpy(static_cast<void*>(image.get()), &description, kDescriptionBytes);
  ForgetPointers(image.get());
  std::memset(image->PageReloadFlags, 0, sizeof image->PageReloadFlags);
  return image;
}

std::size_t MediaBytes(std::int32_t count) { return static_cast<std::size_t>(count) * sizeof(MediaDefinition); }

bool PlausibleMediaCount(std::int32_t count) { return count >= 0 && count <= kMaxMediaSources; }

// The parse asks the store for the printer's stored language.
class StoreLanguages : public StoredLanguageSource {
 public:
  std::int32_t GetLanguageIndex(HANDLE printer) const override {
    CRegistryOperations store(printer);
    std::int32_t index = 0;
    store.GetLanguageIndex(&index);
    return index;
  }
};

}  // namespace

DLLEXPORT int ReadFullDescription(CRegistryOperations* store, PrinterDescription* description, int withMedia) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!store || !store->printer || !description) return 0;
  auto stored = ZeroedDescription();
  DWORD needed = 0;
  if (GetPrinterDataW(store->printer, const_cast<WCHAR*>(u"4650F"), nullptr, reinterpret_cast<LPBYTE>(stored.get()),
                      kDescriptionBytes, &needed) == ERROR_SUCCESS &&
      IsCurrent(*stored)) {
    ForgetPointers(stored.get());
    std::memcpy(static_cast<void*>(description), stored.get(), kDescriptionBytes);
    if (!withMedia || description->MSrcNum <= 0) return 1;
    if (PlausibleMediaCount(description->MSrcNum)) {
      const std::size_t bytes = MediaBytes(description->MSrcNum);
      auto* list = static_cast<MediaDefinition*>(LocalAlloc(LPTR, bytes));
      if (!list) return 1;
      if (GetPrinterDataW(store->printer, const_cast<WCHAR*>(u"465F0"), nullptr, reinterpret_cast<LPBYTE>(list),
                          static_cast<DWORD>(bytes), &needed) == ERROR_SUCCESS) {
        description->MediaList = list;
        return 1;
      }
      LocalFree(list);
    }
  }
  std::u16string text;
  if (ReadDefinitionFile(store->printer, text) == 0) return 0;
  const StoreLanguages languages;
  ParsePrinterDescription(*description, text, store->printer, withMedia ? TRUE : FALSE, &languages);
  return 1;
}

int CRegistryOperations::ReadStoredDescription(PrinterDescription* buffer) {
  std::memset(static_cast<void*>(buffer), 0, kDescriptionBytes);
  DWORD size = kDescriptionBytes;
  const int read = ReadPrinterValue(u"4650F", buffer, REG_BINARY, &size);
  ForgetPointers(buffer);
  return read && IsCurrent(*buffer);
}

void CRegistryOperations::StoreDescription(int rebuild, CustomSizeLimits* limits) {
  std::u16string text;
  if (ReadDefinitionFile(printer, text) == 0) return;
  auto description = ZeroedDescription();
  ApplyGeneralModelDefaults(*description);
  if (rebuild) ApplyAlternateModelDefaults(*description, FALSE);
  const StoreLanguages languages;
  ParsePrinterDescription(*description, text, printer, TRUE, &languages);
  std::memcpy(description->VersionText, kDescriptionVersionText, sizeof kDescriptionVersionText);
  if (limits) {
    *limits = {description->MaxPlotWidth / 10, description->FWMin, description->FLMax, description->FLMin,
               description->MaxPlotWidth};
  }
  WritePrinterValue(u"4650F", StoredImage(*description).get(), REG_BINARY, kDescriptionBytes);
  if (description->MSrcNum > 0 && description->MediaList && PlausibleMediaCount(description->MSrcNum)) {
    WritePrinterValue(u"465F0", description->MediaList, REG_BINARY,
                      static_cast<DWORD>(MediaBytes(description->MSrcNum)));
  }
  LocalFree(description->MediaList);
  description->MediaList = nullptr;
  LocalFree(description->StandMediaList);
  description->StandMediaList = nullptr;
  UiDefRecord record{};
  ReadUiDefRecord(record, text, printer);
  WritePrinterValue(u"CE266", &record, REG_BINARY, sizeof record);
}

int CRegistryOperations::ReadUserDescription(PrinterDescription* buffer, std::u16string* keyName) {
  if (!printer || !buffer) return 0;
  const auto name = ReadKeyNameValue(kUserKeyValue, 600);
  if (!name) return 0;
  *keyName = *name;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PerUserPath(*name).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  DWORD size = kDescriptionBytes;
  const LONG read = RegQueryValueExW(key, u"UiDef", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(key);
  ForgetPointers(buffer);
  return read == ERROR_SUCCESS;
}

LONG CRegistryOperations::ReadUserDescriptionStatus(int withMedia, PrinterDescription* description) {
  auto scratch = ZeroedDescription();
  std::memcpy(static_cast<void*>(scratch.get()), description, kDescriptionBytes);
  HKEY key = nullptr;
  if (OpenUserKeyForQuery(&key) != ERROR_SUCCESS) return 2;
  DWORD size = kDescriptionBytes;
  LONG status = RegQueryValueExW(key, u"UiDef", nullptr, nullptr, reinterpret_cast<LPBYTE>(scratch.get()), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return status;
  if (!IsCurrent(*scratch)) {
    WCHAR keyName[100];
    if (GetUserKeyName(keyName)) DeleteUserDescriptionCopy(keyName);
    return 2;
  }
  ForgetPointers(scratch.get());
  // The stored copy replaces the record whole: its own heap lists go first.
  FreeDescriptionLists(*description);
  std::memcpy(static_cast<void*>(description), scratch.get(), kDescriptionBytes);
  if (withMedia) {
    ReadUserMediaList(description);
    ReadUserStandardMedia(description);
  }
  return ERROR_SUCCESS;
}

int CRegistryOperations::ReadUserMediaList(PrinterDescription* description) {
  HKEY key = nullptr;
  if (OpenUserKeyForQuery(&key) != ERROR_SUCCESS) return 1;
  description->MediaList = nullptr;
  int result = 1;
  if (!PlausibleMediaCount(description->MSrcNum)) description->MSrcNum = 0;
  if (description->MSrcNum > 0) {
    const std::size_t bytes = MediaBytes(description->MSrcNum);
    auto* list = static_cast<MediaDefinition*>(LocalAlloc(LPTR, bytes));
    DWORD size = static_cast<DWORD>(bytes);
    if (!list) {
      result = 0;
    } else if (RegQueryValueExW(key, u"MediaStr", nullptr, nullptr, reinterpret_cast<LPBYTE>(list), &size) ==
               ERROR_SUCCESS) {
      description->MediaList = list;
    } else {
      LocalFree(list);
      description->MSrcNum = 0;
    }
  }
  RegCloseKey(key);
  return result;
}

LONG CRegistryOperations::WriteUserDescriptionCopy(const std::u16string& userKeyPath,
                                                   const PrinterDescription* description) {
  HKEY key = nullptr;
  if (const LONG error = RegCreateKeyExW(HKEY_CURRENT_USER, userKeyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, &key, nullptr)) {
    return error;
  }
  const auto list = [](const void* entries, std::int32_t count, std::size_t entryBytes) {
    return entries && count > 0 ? static_cast<DWORD>(static_cast<std::size_t>(count) * entryBytes) : DWORD{0};
  };
  RegSetValueExW(key, u"UiDef", 0, REG_BINARY, reinterpret_cast<const BYTE*>(StoredImage(*description).get()),
                 kDescriptionBytes);
  RegSetValueExW(key, u"MediaStr", 0, REG_BINARY, reinterpret_cast<const BYTE*>(description->MediaList),
                 list(description->MediaList, description->MSrcNum, sizeof(MediaDefinition)));
  const LONG result =
      RegSetValueExW(key, u"StandMedia", 0, REG_BINARY, reinterpret_cast<const BYTE*>(description->StandMediaList),
                     list(description->StandMediaList, description->StandMediaCount, sizeof(StandardMediaDefinition)));
  RegCloseKey(key);
  return result;
}

void CRegistryOperations::DeleteUserDescriptionCopy(const std::u16string& keyName) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PerUserPath(keyName).c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  for (const WCHAR* name : {u"UiDef", u"StandMedia", u"MediaStr"}) RegDeleteValueW(key, name);
  RegCloseKey(key);
}
