// The export that frees the heap parts a query put into the result record.

#include "driver/backchannel_exports.h"
#include "operations/result_memory.h"

DLLEXPORT void WINAPI DeleteDynamicLeftOvers(O_CFeedConfig* feeders, MediaEntryList* mediaTypes,
                                             RollSizeEntryList* rollSizes) {
  if (feeders) {
    if (FeederEntry* entries = feeders->feederEntries.get()) {
      // Each feeder's media array is freed before the entries array that holds its pointer;
      // feederTotal bounds the walk, and the whole block is then zeroed.
      for (std::int32_t i = 0; i < feeders->feederTotal; ++i) FreeResultElements(entries[i].media.get());
      FreeResultElements(entries);
    }
    *feeders = {};
  }
  // A list is skipped when its count is zero; otherwise its entries are freed and its pointer and
  // count are reset, so a second call frees nothing.
  if (mediaTypes && mediaTypes->count != 0) {
    FreeResultElements(mediaTypes->entries.get());
    mediaTypes->entries.set(nullptr);
    mediaTypes->count = 0;
  }
  if (rollSizes && rollSizes->count != 0) {
    FreeResultElements(rollSizes->entries.get());
    rollSizes->entries.set(nullptr);
    rollSizes->count = 0;
  }
}
