// The administrator's printer configuration and the regional values in printer data, and their
// per-user counterparts in the user key.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "settings/description_lists.h"
#include "settings/driver_devmode.h"
#include "settings/language_bits.h"
#include "settings/printer_description.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"
#include "spooler/winspool.h"

namespace {

int Result(bool ok) { return ok ? 0 : 1; }

// "E813": which finisher word F1..F11 each of the twenty stored words holds (-1: a constant).
constexpr int kFinisherAt[20] = {-1, -1, -1, -1, -1, 0, 3, 6, -1, 5, 4, -1, 8, -1, 2, 1, -1, 7, 9, 10};
constexpr char16_t kCurrentNumbering[] = u"4420";

}  // namespace

int CRegistryOperations::ReadAdvancedAccountingEnabled(std::int32_t* value) {
  DWORD size = 4;
  std::int32_t read = 0;
  if (!ReadPrinterValue(u"FA12", &read, REG_BINARY, &size)) return 1;
  *value = read;
  return 0;
}

LONG CRegistryOperations::WriteAdvancedAccountingEnabled(std::int32_t value) {
  return WritePrinterValueCode(u"FA12", &value, REG_BINARY, 4);
}

int CRegistryOperations::ReadAdvancedAccountingAvailable(std::int32_t* value) {
  DWORD size = 4;
  std::int32_t read = 0;
  if (!ReadPrinterValue(u"FD15", &read, REG_BINARY, &size)) return 1;
  *value = read;
  return 0;
}

LONG CRegistryOperations::WriteAdvancedAccountingAvailable(std::int32_t value) {
  return WritePrinterValueCode(u"FD15", &value, REG_BINARY, 4);
}

int CRegistryOperations::ReadUpdatePolicy(std::int32_t* autoUpdate, std::int32_t* lockOptions) {
  std::uint32_t word = 0;
  DWORD size = 4;
  if (!ReadPrinterValue(u"BC7E9", &word, REG_BINARY, &size)) return 1;
  *autoUpdate = static_cast<std::int32_t>(word & 0xFFFF);
  *lockOptions = static_cast<std::int32_t>(word >> 16);
  return 0;
}

LONG CRegistryOperations::WriteUpdatePolicy(std::int32_t autoUpdate, std::int32_t lockOptions) {
  const std::uint32_t word =
      static_cast<std::uint32_t>(autoUpdate) + static_cast<std::uint32_t>(lockOptions) * 65536u;
  return WritePrinterValueCode(u"BC7E9", &word, REG_BINARY, 4);
}

LONG CRegistryOperations::StoreFeedersOptions(const FeedConfig* feeds) {
  const std::int32_t rolls[2] = {feeds->rolls, 0};
  const std::int32_t trays[2] = {feeds->trays, 0};
  LONG first = ERROR_SUCCESS;
  const auto note = [&first](LONG written, const char* failure) {
    if (written == ERROR_SUCCESS) return;
    DebugTrace("%s", failure);
    if (first == ERROR_SUCCESS) first = written;
  };
  note(WritePrinterValueCode(u"A253", rolls, REG_BINARY, sizeof rolls),
       "--------->In StoreFeedersOptions: FAIL to store nb of rolls for admin");
  note(WritePrinterValueCode(u"B374", trays, REG_BINARY, sizeof trays),
       "--------->In StoreFeedersOptions: FAIL to store nb of trays for admin");
  note(WritePrinterValueCode(u"BD7D4", &feeds->manualFeed, REG_BINARY, 4),
       "--------->In StoreFeedersOptions: FAIL to store manual feed for admin");
  return first;
}

LONG CRegistryOperations::StoreFinisherOptions(const FinisherOptions* options) {
  std::int32_t stored[20] = {};
  stored[0] = 1;
  for (int i = 0; i < 20; ++i) {
    if (kFinisherAt[i] >= 0) stored[i] = options->F[kFinisherAt[i]];
  }
  return WritePrinterValueCode(u"E813", stored, REG_BINARY, sizeof stored);
}

LONG CRegistryOperations::StorePrinterConfiguration(const PrinterConfiguration* configuration) {
  const LONG written[] = {
      WriteAdvancedAccountingEnabled(configuration->advancedAccountingEnabled),
      WriteAdvancedAccountingAvailable(configuration->advancedAccountingAvailable),
      WriteUpdatePolicy(configuration->autoUpdateForAllUsers, configuration->lockOptions),
      StoreFeedersOptions(&configuration->feedConfig),
      StoreFinisherOptions(&configuration->finisherOptions),
  };
  const auto failed = std::find_if(std::begin(written), std::end(written), [](LONG r) { return r != ERROR_SUCCESS; });
  return failed == std::end(written) ? ERROR_SUCCESS : *failed;
}

int CRegistryOperations::ReadPrinterConfiguration(PrinterConfiguration* configuration) {
  FinisherOptions finisher;
  std::memcpy(&finisher, &configuration->finisherOptions, sizeof finisher);  // F11 stays as it was
  InitFinisherOptions(&finisher);
  FeedConfig feeds;
  InitFeedConfig(&feeds);
  bool failed = ReadAdvancedAccountingEnabled(&configuration->advancedAccountingEnabled) != 0;
  failed = ReadAdvancedAccountingAvailable(&configuration->advancedAccountingAvailable) != 0 || failed;
  failed = ReadUpdatePolicy(&configuration->autoUpdateForAllUsers, &configuration->lockOptions) != 0 || failed;
  failed = ReadFeedersOptionRecord(&feeds) != 0 || failed;
  // Feed numbers that were never stored come from the printer's default configuration: the stored
  // description's, one roll and no tray without one.
  std::int32_t defaults = 0x10000;
  auto description = std::make_unique<PrinterDescription>();
  if (ReadStoredDescription(description.get())) defaults = description->DefConfig;
  if (feeds.rolls <= 0) feeds.rolls = static_cast<std::int32_t>(static_cast<std::uint32_t>(defaults) >> 16);
  if (feeds.trays < 0) feeds.trays = defaults & 0xFFFF;
  if (feeds.manualFeed < 0) feeds.manualFeed = 0;
  configuration->feedConfig = feeds;
  if (ReadFinisherOptions(&finisher) != 0) return 1;
  configuration->finisherOptions = finisher;
  return Result(!failed);
}

int CRegistryOperations::ReadFeedersOptions(std::int32_t* trays, std::int32_t* rolls, std::int32_t* secondWord,
                                            std::int32_t* manualFeed) {
  std::int32_t pair[2] = {};
  DWORD size = sizeof pair;
  if (ReadPrinterValue(u"B374", pair, REG_BINARY, &size)) {
    *trays = pair[0];
    *secondWord = pair[1];
  }
  size = sizeof pair;
  if (ReadPrinterValue(u"A253", pair, REG_BINARY, &size)) {
    *rolls = pair[0];
    *secondWord = pair[1];
  }
  *manualFeed = 0;
  size = 4;
  std::int32_t manual = 0;
  if (!ReadPrinterValue(u"BD7D4", &manual, REG_BINARY, &size)) return 0;
  *manualFeed = manual;
  return 1;
}

int CRegistryOperations::WriteFeedersOptions(const std::int32_t trays[2], const std::int32_t rolls[2],
                                             std::int32_t manualFeed) {
  WritePrinterValue(u"B374", trays, REG_BINARY, 8);
  WritePrinterValue(u"A253", rolls, REG_BINARY, 8);
  return WritePrinterValue(u"BD7D4", &manualFeed, REG_BINARY, 4);
}

int CRegistryOperations::ReadInstalledFeedSelection(std::int32_t* rolls, std::int32_t* trays,
                                                    const PrinterDescription* description) {
  std::int32_t selection[2] = {};  // count, index
  DWORD size = sizeof selection;
  if (!ReadPrinterValue(u"B373", selection, REG_BINARY, &size)) return 0;
  const std::int32_t count = selection[0];
  const std::int32_t index = selection[1];
  constexpr std::int32_t kFeedWords = static_cast<std::int32_t>(std::size(PrinterDescription{}.FeedConfiguration));
  // An index outside the description's feed list would reach other fields: such a selection is ignored.
  if (count == description->MaxNbOfFeeds && count >= 1 && count <= kFeedWords && index >= 0 && index < count) {
    const auto word = static_cast<std::uint32_t>(description->FeedConfiguration[count - index - 1]);
    *rolls = static_cast<std::int32_t>(word >> 16);
    *trays = static_cast<std::int32_t>(word & 0xFFFF);
    DeletePrinterDataW(printer, const_cast<WCHAR*>(u"B373"));
  }
  return 1;
}

void CRegistryOperations::StoreUserUpdatePolicy(std::int32_t flag) {
  WCHAR keyName[100];
  if (!GetUserKeyName(keyName) || !*keyName) return;
  WriteAcquiredUserValue(keyName, u"BC7E9", &flag, REG_BINARY, 4);
}

int CRegistryOperations::ReadUserUpdatePolicy(std::int32_t* flag) {
  WCHAR keyName[100];
  if (!GetUserKeyName(keyName) || !*keyName) return 1;
  std::int32_t value = 0;
  if (!ReadAcquiredUserValue(keyName, u"BC7E9", &value, 4)) return 1;
  *flag = value;
  return 0;
}

int CRegistryOperations::GetLanguageIndex(std::int32_t* index) {
  std::uint32_t setting[3] = {};
  DWORD size = sizeof setting;
  *index = 0;
  if (!ReadPrinterValue(u"Language", setting, REG_BINARY, &size)) return 0;
  *index = LanguageBitToIndex(setting[0]);
  return 1;
}

int CRegistryOperations::ReadUnitsFlag(std::int32_t* units) {
  std::int32_t setting[3] = {};
  DWORD size = sizeof setting;
  *units = 1;
  if (!ReadPrinterValue(u"Language", setting, REG_BINARY, &size)) return 0;
  *units = setting[1];
  return 1;
}

int CRegistryOperations::ReadPaperFilter(std::int32_t filter[7], DWORD* size) {
  std::fill_n(filter, 7, 1);
  *size = 28;
  return ReadPrinterValue(u"Filter", filter, REG_BINARY, size);
}

// ---- Per-user regional values ----

namespace {

// The user key's path from printer data "9A54E": a Win32 code, 87 without a printer, 2 for a name that is
// empty or would reach another key.
LONG UserKeyPath(HANDLE printer, std::u16string* path) {
  if (!printer) return ERROR_INVALID_PARAMETER;
  WCHAR text[101] = {};
  DWORD needed = 0;
  const DWORD read = GetPrinterDataW(printer, const_cast<WCHAR*>(kUserKeyValue), nullptr,
                                     reinterpret_cast<LPBYTE>(text), 200, &needed);
  if (read != ERROR_SUCCESS) return static_cast<LONG>(read);
  if (!registry_store::IsPlainKeyName(text)) return ERROR_FILE_NOT_FOUND;
  *path = registry_store::PerUserPath(text);
  return ERROR_SUCCESS;
}

bool HasValue(HKEY key, const WCHAR* name) {
  return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void MarkCurrentNumbering(HKEY key) {
  DWORD one = 1;
  RegSetValueExW(key, kCurrentNumbering, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
}

}  // namespace

LONG CRegistryOperations::WriteUserKeyWithMarker(const WCHAR* name, DWORD type, const void* data, DWORD size) {
  std::u16string path;
  if (const LONG error = UserKeyPath(printer, &path)) return error;
  HKEY key = nullptr;
  if (const LONG error = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, &key, nullptr)) {
    return error;
  }
  const LONG written = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
  if (written == ERROR_SUCCESS && !HasValue(key, kCurrentNumbering)) MarkCurrentNumbering(key);
  RegCloseKey(key);
  return written;
}

LONG CRegistryOperations::ReadUserSettings(std::int32_t record[3]) {
  record[0] = 0;
  record[1] = 1;
  record[2] = 0;
  std::u16string path;
  if (const LONG error = UserKeyPath(printer, &path)) return error;
  HKEY key = nullptr;
  if (const LONG error = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key)) {
    return error;
  }
  std::int32_t stored[3] = {};
  DWORD size = sizeof stored;
  const LONG read = RegQueryValueExW(key, u"RegVal", nullptr, nullptr, reinterpret_cast<LPBYTE>(stored), &size);
  if (read == ERROR_SUCCESS) {
    std::copy_n(stored, 3, record);
    if (!HasValue(key, kCurrentNumbering)) {
      // Written before language 18 was dropped from the numbering: the later languages move up one.
      if (record[0] > 17) ++record[0];
      RegSetValueExW(key, u"RegVal", 0, REG_BINARY, reinterpret_cast<const BYTE*>(record), 12);
      MarkCurrentNumbering(key);
    }
  }
  RegCloseKey(key);
  return read;
}

LONG CRegistryOperations::WriteUserSettings(const std::int32_t record[3]) {
  return WriteUserKeyWithMarker(u"RegVal", REG_BINARY, record, 12);
}

LONG CRegistryOperations::StoreUserPaperFilter(const std::int32_t filter[7]) {
  return WriteUserKeyWithMarker(u"Filter", REG_BINARY, filter, 28);
}

LONG CRegistryOperations::WriteUserFilterSwitch(std::int32_t value) {
  return WriteUserKeyWithMarker(u"FilterUser", REG_DWORD, &value, 4);
}

LONG CRegistryOperations::ReadUserPaperFilter(std::int32_t filter[7]) {
  std::fill_n(filter, 7, 0);
  std::u16string path;
  if (const LONG error = UserKeyPath(printer, &path)) return error;
  HKEY key = nullptr;
  if (const LONG error = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key)) return error;
  DWORD size = 28;
  const LONG read = RegQueryValueExW(key, u"Filter", nullptr, nullptr, reinterpret_cast<LPBYTE>(filter), &size);
  RegCloseKey(key);
  return read;
}

void CRegistryOperations::SaveUserSettingsFromDevMode(const DriverDevMode* devmode) {
  if (!devmode) return;
  const std::int32_t record[3] = {devmode->LanguageIndex, devmode->UnitsMM, devmode->ShowConflicts};
  WriteUserSettings(record);
}

void CRegistryOperations::CreateInitialConfiguration(const WCHAR* host) {
  PrinterConfiguration configuration;
  InitPrinterConfiguration(&configuration);
  auto description = std::make_unique<PrinterDescription>();
  std::memset(static_cast<void*>(description.get()), 0, sizeof(PrinterDescription));
  ReadFullDescription(this, description.get(), 1);

  if (ReadUpdatePolicy(&configuration.autoUpdateForAllUsers, &configuration.lockOptions) != 0) {
    configuration.lockOptions = 1;
    configuration.autoUpdateForAllUsers = 0;
  }
  std::int32_t manualFeed = 0;
  for (std::int32_t i = 0; description->MediaList && i < description->MSrcNum; ++i) {
    if (description->MediaList[i].MSrcType == 2) manualFeed = 1;
  }
  FeedConfig& feeds = configuration.feedConfig;
  const auto defaults = static_cast<std::uint32_t>(description->DefConfig);
  std::int32_t rolls = 0;
  std::int32_t trays = 0;
  if (ReadInstalledFeedSelection(&rolls, &trays, description.get())) {
    feeds.rolls = rolls;
    feeds.trays = trays;
    feeds.manualFeed = manualFeed;
  } else if (ReadFeedersOptionRecord(&feeds) != 0) {
    feeds.rolls = static_cast<std::int32_t>(defaults >> 16);
    feeds.trays = static_cast<std::int32_t>(defaults & 0xFFFF);
    feeds.manualFeed = manualFeed;
  }
  FinisherOptions& finisher = configuration.finisherOptions;
  if (ReadFinisherOptions(&finisher) != 0 && description->FinisherAv != 0) {
    const std::int32_t bits = description->FinisherDefault;
    finisher.F[0] = bits & 0x1;
    finisher.F[1] = bits & 0x10;
    finisher.F[2] = bits & 0x8;
    finisher.F[3] = bits & 0x4;
    finisher.F[4] = 0;
    finisher.F[5] = 0;
    finisher.F[6] = bits & 0x2;
    finisher.F[7] = description->AcqExtraState;
    finisher.F[8] = description->BeltState;
  }
  configuration.advancedAccountingAvailable = description->AdvAccAv;
  configuration.advancedAccountingEnabled = 0;
  if (host) ReadAdvancedAccountingEnabled(&configuration.advancedAccountingEnabled);
  StorePrinterConfiguration(&configuration);
  FreeDescriptionLists(*description);
}
