#include "settings/validation_description_cache.h"

#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "base/files.h"
#include "base/memory.h"
#include "registry/registry.h"
#include "settings/description_lists.h"
#include "settings/printer_driver_info.h"
#include "spooler/winspool.h"

namespace {

// A few printers at most are validated in one process; the oldest entry makes room.
constexpr std::size_t kMaxEntries = 8;

// What an entry was loaded from, besides the store's contents.
struct Source {
  DWORD changeId = 0;
  std::u16string dataFile;
  FILETIME written{};
  DWORD sizeHigh = 0;
  DWORD sizeLow = 0;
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

// The definition file's stamp; a file that cannot be asked about gets the zero stamp, which a file that
// appears later differs from.
void StampDataFile(Source& source) {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (source.dataFile.empty() || !GetFileAttributesExW(source.dataFile.c_str(), GetFileExInfoStandard, &attributes)) {
    source.written = {};
    source.sizeHigh = source.sizeLow = 0;
    return;
  }
  source.written = attributes.ftLastWriteTime;
  source.sizeHigh = attributes.nFileSizeHigh;
  source.sizeLow = attributes.nFileSizeLow;
}

bool SameStamp(const Source& a, const Source& b) {
  return a.written.dwLowDateTime == b.written.dwLowDateTime && a.written.dwHighDateTime == b.written.dwHighDateTime &&
         a.sizeHigh == b.sizeHigh && a.sizeLow == b.sizeLow;
}

std::u16string DataFileOf(HANDLE printer) {
  DRIVER_INFO_2W* info = GetPrinterDriverInfo2(printer);
  if (info == nullptr) return {};
  std::u16string path = info->pDataFile != nullptr ? info->pDataFile : u"";
  LocalFree(info);
  return path;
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
      Source now = entry.source;
      StampDataFile(now);
      return SameStamp(now, entry.source) ? entry.description : nullptr;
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
  source.dataFile = DataFileOf(printer);
  StampDataFile(source);
  SharedDescription description = LoadSharedDescription(load);
  if (description) Cache().Keep(printerName, std::move(source), description);
  return description;
}

void ClearStoredDescriptionCache() { Cache().Clear(); }
