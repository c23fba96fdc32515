#include "profiles/custom_size_entry.h"

void DestroyCustomSizeArray(CustomSizeEntry* entries) {
  if (!entries) return;
  for (int i = 0; i < kCustomSizeCapacity; ++i) entries[i] = CustomSizeEntry{};
}
