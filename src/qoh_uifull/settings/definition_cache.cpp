#include "settings/definition_cache.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "settings/definition_file.h"
#include "settings/file_stamp.h"

namespace {

// A process validates for a few drivers at most; the oldest entry makes room.
constexpr std::size_t kMaxEntries = 4;
// A larger text is read for each call instead of kept: real definitions are some tens of kilobytes.
constexpr std::size_t kMaxKeptUnits = 1024 * 1024;

struct Entry {
  std::u16string path;
  FileStamp stamp;
  SharedDefinition definition;
};

class DefinitionCache {
 public:
  SharedDefinition Find(const std::u16string& path, const FileStamp& stamp) {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
      if (entry.path == path) return entry.stamp == stamp ? entry.definition : nullptr;
    }
    return nullptr;
  }
  void Keep(const std::u16string& path, const FileStamp& stamp, SharedDefinition definition) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back({path, stamp, std::move(definition)});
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

DefinitionCache& Cache() {
  static DefinitionCache cache;
  return cache;
}

}  // namespace

SharedDefinition CachedDefinitionFile(HANDLE printer) {
  const std::u16string path = DefinitionFilePath(printer);
  if (path.empty()) return nullptr;
  // The stamp is taken before the read, so a change during the read makes the next call read again.
  const FileStamp stamp = StampOfFile(path);
  if (SharedDefinition cached = Cache().Find(path, stamp)) return cached;
  std::u16string text;
  if (ReadDefinitionFileAt(path.c_str(), text) == 0) return nullptr;
  try {
    auto definition = std::make_shared<const LoadedDefinition>(std::move(text));
    if (definition->text().size() <= kMaxKeptUnits) Cache().Keep(path, stamp, definition);
    return definition;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void ClearDefinitionFileCache() { Cache().Clear(); }
