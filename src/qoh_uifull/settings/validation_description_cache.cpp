#include "settings/validation_description_cache.h"

#include <cstring>
#include <new>
#include <optional>

#include "registry/registry.h"
#include "settings/call_reads.h"
#include "settings/description_lists.h"
#include "settings/file_stamp.h"
#include "settings/kept_entries.h"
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

using DescriptionCache = KeptEntries<std::u16string, Source, SharedDescription>;

DescriptionCache& Cache() {
  static DescriptionCache cache(kMaxEntries);
  return cache;
}

}  // namespace

SharedDescription CachedStoredDescription(HANDLE printer, const std::u16string& printerName,
                                          const std::function<void(PrinterDescription*)>& load) {
  const std::optional<DWORD> changeId = ChangeId(printer);
  if (!changeId || printerName.empty()) return LoadSharedDescription(load);
  // With the store unchanged the driver's data file is still the one named (so the rest of the call need
  // not ask the spooler for it again); only the file may have changed.
  const auto isCurrent = [&](const Source& kept) {
    if (kept.changeId != *changeId) return false;
    CallReads::KeepDataFile(printer, kept.dataFile);
    return StampOfFile(kept.dataFile) == kept.stamp;
  };
  if (SharedDescription cached = Cache().Find(printerName, isCurrent)) return cached;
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
