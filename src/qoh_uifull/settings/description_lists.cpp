#include "settings/description_lists.h"

#include <algorithm>

#include "base/memory.h"

namespace {

// Frees the count + 1 texts of an acquired list (the last is normally null) and the list itself.
void FreeTextList(char16_t**& list, std::int32_t count) {
  if (list == nullptr) return;
  for (std::int32_t i = 0; i <= count; ++i) LocalFree(list[i]);
  LocalFree(list);
  list = nullptr;
}

}  // namespace

void FreeDescriptionLists(PrinterDescription& description) {
  LocalFree(description.MediaList);
  description.MediaList = nullptr;
  LocalFree(description.StandMediaList);
  description.StandMediaList = nullptr;
  FreeAcquiredMediaLists(description);
}

void FreeAcquiredMediaLists(PrinterDescription& description) {
  const std::int32_t count = description.AcqMediaCount < 0 ? 0 : description.AcqMediaCount;
  FreeTextList(description.AcqMediaKeys, count);
  FreeTextList(description.AcqMediaNames, count);
  LocalFree(description.AcqMediaFlags);
  description.AcqMediaFlags = nullptr;
  description.AcqMediaCount = 0;
}

BOOL AllocateAcquiredMediaLists(PrinterDescription& description, std::int32_t count) {
  FreeAcquiredMediaLists(description);
  if (count <= 0) return FALSE;
  const auto slots = static_cast<std::size_t>(count) + 1;
  description.AcqMediaKeys = static_cast<char16_t**>(LocalAlloc(LPTR, slots * sizeof(char16_t*)));
  description.AcqMediaNames = static_cast<char16_t**>(LocalAlloc(LPTR, slots * sizeof(char16_t*)));
  description.AcqMediaFlags = static_cast<std::int32_t*>(LocalAlloc(LPTR, slots * sizeof(std::int32_t)));
  if (description.AcqMediaKeys == nullptr || description.AcqMediaNames == nullptr ||
      description.AcqMediaFlags == nullptr) {
    FreeAcquiredMediaLists(description);
    return FALSE;
  }
  description.AcqMediaCount = count;
  return TRUE;
}

char16_t* NewAcquiredText(std::u16string_view text) {
  auto* block = static_cast<char16_t*>(LocalAlloc(LPTR, kAcquiredTextUnits * sizeof(char16_t)));
  if (block != nullptr) std::copy_n(text.begin(), std::min(text.size(), kAcquiredTextUnits - 1), block);
  return block;
}
