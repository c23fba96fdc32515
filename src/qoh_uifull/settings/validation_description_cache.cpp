#include "settings/validation_description_cache.h"

#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "registry/registry.h"
#include "settings/description_lists.h"
#include "settings/file_stamp.h"
#include "settings/printer_driver_info.h"
#include "spooler/winspool.h"

namespace {

// A few printers at most are validated in one process; the oldest entry makes room.
constexpr std::size_t kMaxEntries = 8;

// What an entry was loaded from, besides the store's contents.
struct Source {
  DWORD changeId = 0;
  std::u16string dataFile;
  FileStamp stamp;
};

struct Entry {
  std::u16string printerName;
  Source source;
  SharedDescription description;
};

std::optional<DWORD> ChangeId(HANDLE printer) {
  DWORD id = 0;
  DWORD type = 0;
  DWORD needed = 0;
  std::u16string name = u"ChangeID";
  if (GetPrinterDataW(printer, name.data(), &type, reinterpret_cast<BYTE*>(&id), sizeof id, &needed) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || needed != sizeof id) {
    return std::nullopt;
  }
  return id;
}

}  // namespace

SharedDescription LoadSharedDescription(const std::function<void(PrinterDescription*)>& load) {
  auto* record = new (std::nothrow) PrinterDescription;
  if (record == nullptr) return nullptr;
  std::memset(static_cast<void*>(record), 0, sizeof *record);
  load(record);
  return SharedDescription(record, [](const PrinterDescription* description) {
    FreeDescriptionLists(*const_cast<PrinterDescription*>(description));
    delete description;
  });
}

namespace {

class DescriptionCache {
 public:
  // The entry's description when its source is the current one.
  SharedDescription Find(const std::u16string& printerName, DWORD changeId) {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
      if (entry.printerName != printerName || entry.source.changeId != changeId) continue;
      // The store is unchanged, so the driver's data file is still the one named; only the file may
      // have changed.
      return StampOfFile(entry.source.dataFile) == entry.source.stamp ? entry.description : nullptr;
    }
    return nullptr;
  }
  void Keep(const std::u16string& printerName, Source source, SharedDescription description) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.printerName == printerName; });
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back({printerName, std::move(source), std::move(description)});
  }
  void Clear() {
    std::vector<Entry> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(entries_);
  }

 private:
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

DescriptionCache& Cache() {
  static DescriptionCache cache;
  return cache;
}

}  // namespace

SharedDescription CachedStoredDescription(HANDLE printer, const std::u16string& printerName,
                                          const std::function<void(PrinterDescription*)>& load) {
  const std::optional<DWORD> changeId = ChangeId(printer);
  if (!changeId || printerName.empty()) return LoadSharedDescription(load);
  if (SharedDescription cached = Cache().Find(printerName, *changeId)) return cached;
  // The source is taken before the load, so a change during the load makes the next call load again.
  Source source;
  source.changeId = *changeId;
  source.dataFile = GetPrinterDataFilePath(printer);
  source.stamp = StampOfFile(source.dataFile);
  SharedDescription description = LoadSharedDescription(load);
  if (description) Cache().Keep(printerName, std::move(source), description);
  return description;
}

void ClearStoredDescriptionCache() { Cache().Clear(); }
