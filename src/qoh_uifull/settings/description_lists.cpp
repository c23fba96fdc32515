#include "settings/description_lists.h"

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
