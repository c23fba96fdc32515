#include "settings/definition_cache.h"

#include <new>

#include "settings/definition_file.h"
#include "settings/file_stamp.h"
#include "settings/kept_entries.h"

namespace {

// A process validates for a few drivers at most; the oldest entry makes room.
constexpr std::size_t kMaxEntries = 4;
// A larger text is read for each call instead of kept: real definitions are some tens of kilobytes.
constexpr std::size_t kMaxKeptUnits = 1024 * 1024;

using DefinitionCache = KeptEntries<std::u16string, FileStamp, SharedDefinition>;

DefinitionCache& Cache() {
  static DefinitionCache cache(kMaxEntries);
  return cache;
}

}  // namespace

SharedDefinition CachedDefinitionFile(HANDLE printer) {
  const std::u16string path = DefinitionFilePath(printer);
  if (path.empty()) return nullptr;
  // The stamp is taken before the read, so a change during the read makes the next call read again.
  const FileStamp stamp = StampOfFile(path);
  const auto isCurrent = [&](const FileStamp& kept) { return kept == stamp; };
  if (SharedDefinition cached = Cache().Find(path, isCurrent)) return cached;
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
