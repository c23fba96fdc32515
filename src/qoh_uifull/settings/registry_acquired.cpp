// What a printer query acquired, kept by the settings store: in printer data for every user (flag 1) or
// in the user's acquired key named by printer data "CD3EA" (flag 0). A per-user read starts from the
// shared values and lets the user's own values win.

#include <algorithm>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"

using registry_store::PerUserPath;

namespace {

// Stored list counts beyond this are damage, never allocated for; entry names carry three digits.
constexpr std::int32_t kMaxListEntries = 1000;

// The stored finisher record "A175E": which finisher word each of its ten words holds (-1: always 0).
constexpr int kFinisherWordOf[10] = {1, 4, 3, 2, 6, 0, -1, 5, 7, -1};

struct StoredAccountingRecord {
  std::int32_t accountingAvailable;
  std::int32_t advancedAccounting;
  std::int32_t advancedForAllUsers;  // written, never read back
  std::int32_t allUsersFlag;         // written, never read back
  char16_t accountingAnswer3[300];
  char16_t accountingAnswer2[300];
};
static_assert(offsetof(StoredAccountingRecord, accountingAvailable) == 0);
static_assert(offsetof(StoredAccountingRecord, advancedAccounting) == 4);
static_assert(offsetof(StoredAccountingRecord, advancedForAllUsers) == 8);
static_assert(offsetof(StoredAccountingRecord, allUsersFlag) == 12);
static_assert(offsetof(StoredAccountingRecord, accountingAnswer3) == 16);
static_assert(offsetof(StoredAccountingRecord, accountingAnswer2) == 616);
static_assert(sizeof(StoredAccountingRecord) == 1216);

std::size_t BoundedLength(const char16_t* text, std::size_t capacity) {
  return static_cast<std::size_t>(std::find(text, text + capacity, u'\0') - text);
}

std::u16string EntryName(const WCHAR* stem, std::int32_t index) {
  std::string digits = std::to_string(index);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return std::u16string(stem) + u"_" + std::u16string(digits.begin(), digits.end());
}

// One place of acquired values: printer data, or the user's acquired key.
class AcquiredPlace {
 public:
  // The shared place.
  explicit AcquiredPlace(CRegistryOperations& store) : store_(store) {}
  // The user's place; `found` tells whether printer data names it.
  static AcquiredPlace PerUser(CRegistryOperations& store) {
    AcquiredPlace place(store);
    WCHAR keyName[100];
    if (store.GetAcquiredInfoKeyName(keyName) && *keyName) place.keyName_ = keyName;
    place.perUser_ = true;
    return place;
  }
  static AcquiredPlace For(CRegistryOperations& store, int allUsers) {
    return allUsers ? AcquiredPlace(store) : PerUser(store);
  }

  bool found() const { return !perUser_ || !keyName_.empty(); }

  // Reads into a scratch copy first, so a failed read leaves the buffer as it was.
  bool Read(const WCHAR* name, void* buffer, DWORD capacity) {
    if (!found()) return false;
    std::vector<BYTE> scratch(capacity);
    bool read = false;
    if (perUser_) {
      read = store_.ReadAcquiredUserValue(keyName_.c_str(), name, scratch.data(), capacity);
    } else {
      DWORD size = capacity;
      read = store_.ReadPrinterValue(name, scratch.data(), REG_BINARY, &size);
    }
    if (read) std::memcpy(buffer, scratch.data(), capacity);
    return read;
  }

  bool Write(const WCHAR* name, const void* data, DWORD type, DWORD size) {
    if (!found()) return false;
    return perUser_ ? store_.WriteAcquiredUserValue(keyName_.c_str(), name, data, type, size)
                    : store_.WritePrinterValue(name, data, type, size);
  }

  bool Delete(const WCHAR* name) {
    if (!found()) return false;
    return perUser_ ? store_.DeleteAcquiredUserValue(keyName_.c_str(), name) : store_.DeletePrinterValue(name);
  }

 private:
  CRegistryOperations& store_;
  std::u16string keyName_;
  bool perUser_ = false;
};

// Reads a value from printer data and, for flag 0, from the user's place over it.
struct TwoPhaseRead {
  bool shared = false;
  bool perUserFound = false;
  bool perUser = false;
};
TwoPhaseRead ReadBothPlaces(CRegistryOperations& store, const WCHAR* name, void* buffer, DWORD capacity,
                            int allUsers) {
  TwoPhaseRead result;
  result.shared = AcquiredPlace(store).Read(name, buffer, capacity);
  if (allUsers) return result;
  AcquiredPlace user = AcquiredPlace::PerUser(store);
  result.perUserFound = user.found();
  result.perUser = user.Read(name, buffer, capacity);
  return result;
}

int Result(bool ok) { return ok ? 0 : 1; }

template <class Entry, class List>
void ReplaceList(List* list, std::int32_t count, Entry* entries) {
  list->count = count;
  list->entries.set(entries);
}

// Reads one place's list: 0 with the entries (null for an empty list), 1 when it cannot be read whole.
template <class Entry>
int ReadListAt(AcquiredPlace& place, const WCHAR* countName, const WCHAR* stem, std::int32_t* count,
               Entry** entries) {
  *count = 0;
  *entries = nullptr;
  std::int32_t stored = 0;
  if (!place.Read(countName, &stored, sizeof stored) || stored == 0) return 0;
  if (stored < 0 || stored > kMaxListEntries) return 1;
  auto* array = static_cast<Entry*>(LocalAlloc(LPTR, static_cast<std::size_t>(stored) * sizeof(Entry)));
  if (!array) return 1;
  for (std::int32_t i = 0; i < stored; ++i) {
    if (!place.Read(EntryName(stem, i).c_str(), &array[i], sizeof(Entry))) {
      LocalFree(array);
      return 1;
    }
  }
  *count = stored;
  *entries = array;
  return 0;
}

template <class Entry, class List>
int StoreList(CRegistryOperations& store, const WCHAR* countName, const WCHAR* stem, const List* list, int allUsers) {
  AcquiredPlace place = AcquiredPlace::For(store, allUsers);
  if (!place.found()) return 1;
  std::int32_t old = 0;
  if (place.Read(countName, &old, sizeof old)) {
    for (std::int32_t i = 0; i < std::min(old, kMaxListEntries); ++i) place.Delete(EntryName(stem, i).c_str());
    place.Delete(countName);
  }
  const std::int32_t count = std::max(list->count, 0);
  const int result = Result(place.Write(countName, &count, REG_DWORD, sizeof count));
  const Entry* entries = list->entries.get();
  for (std::int32_t i = 0; entries && i < count; ++i) {
    place.Write(EntryName(stem, i).c_str(), &entries[i], REG_BINARY, sizeof(Entry));
  }
  return result;
}

template <class Entry, class List>
int ReadList(CRegistryOperations& store, const WCHAR* countName, const WCHAR* stem, List* list, int allUsers) {
  ReplaceList<Entry>(list, 0, nullptr);
  AcquiredPlace shared(store);
  std::int32_t count = 0;
  Entry* entries = nullptr;
  int result = ReadListAt(shared, countName, stem, &count, &entries);
  ReplaceList(list, count, entries);
  if (allUsers) return result;
  AcquiredPlace user = AcquiredPlace::PerUser(store);
  if (!user.found()) return 1;
  std::int32_t userCount = 0;
  Entry* userEntries = nullptr;
  if (ReadListAt(user, countName, stem, &userCount, &userEntries) != 0) return 1;
  if (result != 0) {
    LocalFree(userEntries);
    return 1;
  }
  LocalFree(list->entries.get());
  ReplaceList(list, userCount, userEntries);
  return 0;
}

}  // namespace

// ---- The acquired key ----

int CRegistryOperations::WriteAcquiredUserValue(const WCHAR* keyName, const WCHAR* name, const void* data,
                                                DWORD type, DWORD size) {
  const std::u16string path = PerUserPath(keyName);
  HKEY key = nullptr;
  LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key);
  if (opened == ERROR_FILE_NOT_FOUND) {
    WCHAR noClass[] = u"";
    opened = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr);
  }
  if (opened != ERROR_SUCCESS) return 0;
  const LONG written = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

int CRegistryOperations::ReadAcquiredUserValue(const WCHAR* keyName, const WCHAR* name, void* buffer,
                                               DWORD capacity) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PerUserPath(keyName).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return 0;
  }
  const LONG read = RegQueryValueExW(key, name, nullptr, nullptr, static_cast<LPBYTE>(buffer), &capacity);
  RegCloseKey(key);
  return read == ERROR_SUCCESS;
}

int CRegistryOperations::DeleteAcquiredUserValue(const WCHAR* keyName, const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PerUserPath(keyName).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return 0;
  }
  const LONG deleted = RegDeleteValueW(key, name);
  RegCloseKey(key);
  return deleted == ERROR_SUCCESS;
}

// ---- Host and zone ----

int CRegistryOperations::StorePrinterHost(const WCHAR* host, int allUsers) {
  // At most 127 characters, so the stored text always keeps its terminator within 256 bytes.
  const std::u16string text(host ? host : u"", host ? BoundedLength(host, 127) : 0);
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  return Result(AcquiredPlace::For(*this, allUsers).Write(u"DF5A4", text.c_str(), REG_SZ, size));
}

int CRegistryOperations::ReadPrinterHost(WCHAR* host, int allUsers) {
  if (!host) return 1;
  WCHAR text[129] = {};  // 256 bytes read, and a terminator that stays
  const TwoPhaseRead read = ReadBothPlaces(*this, u"DF5A4", text, 256, allUsers);
  registry_store::CopyTerminated(text, host, 128);
  return Result(allUsers ? read.shared : read.perUser);
}

int CRegistryOperations::StoreIpv6ZoneId(const WCHAR* zone) {
  const std::u16string text(zone ? zone : u"");
  return Result(WritePrinterValue(u"DF5A5", text.c_str(), REG_SZ, static_cast<DWORD>(text.size() * sizeof(char16_t))));
}

std::u16string CRegistryOperations::ReadIpv6ZoneId() {
  WCHAR zone[5] = {};  // 8 bytes read, and a terminator that stays
  DWORD size = 8;
  if (!ReadPrinterValue(u"DF5A5", zone, REG_SZ, &size)) return {};
  return zone;
}

// ---- Printer information, Parkbox, stamp ----

int CRegistryOperations::StorePrinterInfo(const PrinterInfoBlock* info, int allUsers) {
  AcquiredPlace place = AcquiredPlace::For(*this, allUsers);
  const std::size_t length = BoundedLength(info->controllerVersion, 24);
  const DWORD size = length <= 23 ? static_cast<DWORD>((length + 1) * sizeof(char16_t)) : 48;
  const bool version = place.Write(u"F253A", info->controllerVersion, REG_SZ, size);
  const bool margin = place.Write(u"F9E70", &info->margin, REG_BINARY, sizeof info->margin);
  return Result(version && margin);
}

int CRegistryOperations::ReadPrinterInfo(PrinterInfoBlock* info, int allUsers) {
  WCHAR version[25] = {};  // 48 bytes read, and a terminator that stays
  const TwoPhaseRead read = ReadBothPlaces(*this, u"F253A", version, 48, allUsers);
  if (read.shared || read.perUser) registry_store::CopyTerminated(version, info->controllerVersion, 24);
  ReadBothPlaces(*this, u"F9E70", &info->margin, sizeof info->margin, allUsers);
  info->typeCode = 9999;
  return Result(allUsers ? read.shared : read.perUser);
}

int CRegistryOperations::StoreParkboxState(const ParkboxBlock* parkbox, int allUsers) {
  AcquiredPlace place = AcquiredPlace::For(*this, allUsers);
  const bool rpc = place.Write(u"D739E", &parkbox->parkboxDestination, REG_BINARY, 4);
  const bool web = place.Write(u"D738A", &parkbox->parkboxWebDestination, REG_BINARY, 4);
  return Result(rpc && web);
}

int CRegistryOperations::ReadParkboxState(ParkboxBlock* parkbox, int allUsers) {
  const TwoPhaseRead rpc = ReadBothPlaces(*this, u"D739E", &parkbox->parkboxDestination, 4, allUsers);
  const TwoPhaseRead web = ReadBothPlaces(*this, u"D738A", &parkbox->parkboxWebDestination, 4, allUsers);
  return Result(allUsers ? rpc.shared && web.shared : web.perUser);
}

int CRegistryOperations::StoreStampAvailability(const std::int32_t* available, int allUsers) {
  return Result(AcquiredPlace::For(*this, allUsers).Write(u"45D9E", available, REG_BINARY, 4));
}

int CRegistryOperations::ReadStampAvailability(std::int32_t* available, int allUsers) {
  const TwoPhaseRead read = ReadBothPlaces(*this, u"45D9E", available, 4, allUsers);
  return allUsers ? 0 : Result(read.perUser);
}

// ---- Feeds ----

int CRegistryOperations::StoreFeedConfig(const O_CFeedConfig* feeds, int allUsers) {
  struct Word {
    const WCHAR* name;
    std::int32_t value;
    const char* failure;
  };
  const Word words[] = {
      {u"BD4C3", feeds->rolls, "--------->In StoreFeedConfig: FAIL to store nb of rolls for user"},
      {u"BD5C2", feeds->trays, "--------->In StoreFeedConfig: FAIL to store nb of trays for user"},
      {u"BD7D4", feeds->manualFeed, "--------->In StoreFeedConfig: FAIL to store manual feed availability for user"},
      {u"BD9E8", feeds->feederTotal, "--------->In StoreFeedConfig: FAIL to store total nb of feeders for user"},
  };
  AcquiredPlace place = AcquiredPlace::For(*this, allUsers);
  if (!place.found()) return 1;
  bool all = true;
  for (const Word& word : words) {
    if (place.Write(word.name, &word.value, REG_BINARY, 4)) continue;
    all = false;
    if (!allUsers) DebugTrace("%s", word.failure);
  }
  return Result(all);
}

int CRegistryOperations::ReadFeedConfig(O_CFeedConfig* feeds, int allUsers) {
  bool all = true;
  const std::pair<const WCHAR*, std::int32_t*> words[] = {
      {u"BD4C3", &feeds->rolls}, {u"BD5C2", &feeds->trays}, {u"BD7D4", &feeds->manualFeed}, {u"BD9E8", &feeds->feederTotal}};
  for (const auto& [name, field] : words) {
    const TwoPhaseRead read = ReadBothPlaces(*this, name, field, 4, allUsers);
    all = all && read.shared && (allUsers || read.perUser);
  }
  return Result(all);
}

// ---- Finisher ----

int CRegistryOperations::StoreFinisherStatus(const BackchannelConnectionOut* record, int allUsers) {
  std::int32_t stored[10] = {};
  for (int i = 0; i < 10; ++i) {
    if (kFinisherWordOf[i] >= 0) stored[i] = record->finisherStatus.words[kFinisherWordOf[i]];
  }
  return Result(AcquiredPlace::For(*this, allUsers).Write(u"A175E", stored, REG_BINARY, sizeof stored));
}

int CRegistryOperations::ReadFinisherStatus(BackchannelConnectionOut* record, int allUsers) {
  std::int32_t stored[10] = {};
  const TwoPhaseRead read = ReadBothPlaces(*this, u"A175E", stored, sizeof stored, allUsers);
  if (read.shared || read.perUser) {
    for (int i = 0; i < 10; ++i) {
      if (kFinisherWordOf[i] >= 0) record->finisherStatus.words[kFinisherWordOf[i]] = stored[i];
    }
  }
  return Result(allUsers ? read.shared : (read.perUser || read.shared));
}

// ---- Accounting ----

int CRegistryOperations::StoreAccountingInfo(const AccountingBlock* accounting, int allUsers) {
  StoredAccountingRecord record{};
  record.accountingAvailable = accounting->accountingAvailable;
  record.advancedAccounting = accounting->advancedAccounting;
  record.advancedForAllUsers = accounting->advancedAccounting == 1 && allUsers == 1;
  record.allUsersFlag = allUsers;
  std::copy_n(accounting->accountingAnswer3, BoundedLength(accounting->accountingAnswer3, 10), record.accountingAnswer3);
  std::copy_n(accounting->accountingAnswer2, BoundedLength(accounting->accountingAnswer2, 10), record.accountingAnswer2);
  return Result(AcquiredPlace::For(*this, allUsers).Write(u"E434E", &record, REG_BINARY, sizeof record));
}

int CRegistryOperations::ReadAccountingInfo(AccountingBlock* accounting, int allUsers) {
  const auto unpackTexts = [accounting](const StoredAccountingRecord& record) {
    std::memset(accounting->accountingAnswer3, 0, sizeof accounting->accountingAnswer3);
    std::memset(accounting->accountingAnswer2, 0, sizeof accounting->accountingAnswer2);
    std::copy_n(record.accountingAnswer3, BoundedLength(record.accountingAnswer3, 9), accounting->accountingAnswer3);
    std::copy_n(record.accountingAnswer2, BoundedLength(record.accountingAnswer2, 9), accounting->accountingAnswer2);
  };
  StoredAccountingRecord shared{};
  const bool sharedRead = AcquiredPlace(*this).Read(u"E434E", &shared, sizeof shared);
  if (sharedRead) {
    accounting->accountingAvailable = shared.accountingAvailable;
    accounting->advancedAccounting = shared.advancedAccounting;
    unpackTexts(shared);
  }
  if (allUsers) return Result(sharedRead);
  StoredAccountingRecord user{};
  if (!AcquiredPlace::PerUser(*this).Read(u"E434E", &user, sizeof user)) return Result(sharedRead);
  accounting->accountingAvailable = user.accountingAvailable;
  unpackTexts(user);
  // A user's copy that never got an answer does not hide the answer all users have.
  const std::int32_t sharedAdvanced = sharedRead ? shared.advancedAccounting : 0;
  accounting->advancedAccounting =
      user.advancedAccounting == 2 && sharedAdvanced != 2 ? sharedAdvanced : user.advancedAccounting;
  return 0;
}

// ---- Lists ----

int CRegistryOperations::StoreMediaEntryList(const MediaEntryList* list, int allUsers) {
  return StoreList<MediaEntry>(*this, u"9ABCE0", u"9ADEC0", list, allUsers);
}

int CRegistryOperations::ReadMediaEntryList(MediaEntryList* list, int allUsers) {
  return ReadList<MediaEntry>(*this, u"9ABCE0", u"9ADEC0", list, allUsers);
}

int CRegistryOperations::StoreRollSizeEntryList(const RollSizeEntryList* list, int allUsers) {
  return StoreList<RollSizeEntry>(*this, u"87E3F4", u"87E4F4", list, allUsers);
}

int CRegistryOperations::ReadRollSizeEntryList(RollSizeEntryList* list, int allUsers) {
  return ReadList<RollSizeEntry>(*this, u"87E3F4", u"87E4F4", list, allUsers);
}

// ---- Whole records ----

int CRegistryOperations::StoreAcquiredInformation(const BackchannelConnectionOut* record, int allUsers) {
  const int results[] = {
      StorePrinterHost(record->hostUsed, allUsers),      StorePrinterInfo(&record->printerInfo, allUsers),
      StoreParkboxState(&record->parkbox, allUsers),     StoreStampAvailability(&record->stampAvailable, allUsers),
      StoreFeedConfig(&record->feeders, allUsers),       StoreFinisherStatus(record, allUsers),
      StoreAccountingInfo(&record->accounting, allUsers), StoreMediaEntryList(&record->mediaTypes, allUsers),
      StoreRollSizeEntryList(&record->rollSizes, allUsers),
  };
  return std::any_of(std::begin(results), std::end(results), [](int result) { return result != 0; }) ? 1 : 0;
}

int CRegistryOperations::ReadAcquiredInformation(BackchannelConnectionOut* record, int allUsers) {
  const int results[] = {
      ReadPrinterHost(record->hostUsed, allUsers),      ReadPrinterInfo(&record->printerInfo, allUsers),
      ReadParkboxState(&record->parkbox, allUsers),     ReadStampAvailability(&record->stampAvailable, allUsers),
      ReadFeedConfig(&record->feeders, allUsers),       ReadFinisherStatus(record, allUsers),
      ReadAccountingInfo(&record->accounting, allUsers), ReadMediaEntryList(&record->mediaTypes, allUsers),
      ReadRollSizeEntryList(&record->rollSizes, allUsers),
  };
  return std::any_of(std::begin(results), std::end(results), [](int result) { return result != 0; }) ? 1 : 0;
}

// ---- The configured feeds and finisher, printer data only ----

int CRegistryOperations::ReadFeedersOptionRecord(FeedConfig* feeds) {
  AcquiredPlace shared(*this);
  std::int32_t pair[2] = {};
  const bool rolls = shared.Read(u"A253", pair, sizeof pair);
  if (rolls) feeds->rolls = pair[0];
  const bool trays = shared.Read(u"B374", pair, sizeof pair);
  if (trays) feeds->trays = pair[0];
  if (!shared.Read(u"BD7D4", &feeds->manualFeed, 4)) return 1;
  return Result(rolls && trays);
}

int CRegistryOperations::ReadFinisherOptions(FinisherOptions* options) {
  // The stored word that holds each of F1 to F11.
  static constexpr int kStoredWordOf[11] = {5, 15, 14, 6, 10, 9, 7, 17, 12, 18, 19};
  std::int32_t stored[20] = {};
  if (!AcquiredPlace(*this).Read(u"E813", stored, sizeof stored)) return 1;
  for (int i = 0; i < 11; ++i) options->F[i] = stored[kStoredWordOf[i]];
  return 0;
}

int CRegistryOperations::OpenProfileKey(std::u16string* path) {
  ReadPrinterKeyNameIntoStore();
  const std::u16string full = PerUserPath(printerKeyName);
  if (openKey) {
    RegCloseKey(openKey);
    openKey = nullptr;
  }
  if (!*printerKeyName ||
      RegOpenKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, KEY_ALL_ACCESS, &openKey) != ERROR_SUCCESS) {
    openKey = nullptr;
    return 0;
  }
  *path = full;
  return 1;
}
