#include "settings/acquired_results.h"

#include <cstring>

#include "base/memory.h"

namespace {

constexpr std::int32_t kNotDelivered = 0xFFFF;  // an ink level or margin no query has delivered
constexpr char16_t kUnknownVersion[] = u"Unknown";

template <class Entry, class List>
void FreeList(List* list) {
  if (list->count == 0) return;
  LocalFree(list->entries.get());
  list->entries.set(nullptr);
  list->count = 0;
}

template <class Entry, class List>
void CopyList(const List* source, List* destination) {
  if (!source || !destination || source->count <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(source->count) * sizeof(Entry);
  auto* entries = static_cast<Entry*>(LocalAlloc(LMEM_FIXED, bytes));
  if (!entries) return;
  std::memcpy(entries, source->entries.get(), bytes);
  destination->count = source->count;
  destination->entries.set(entries);
}

}  // namespace

void InitFinisherBlock(FinisherBlock* block) {
  *block = {};
  block->words[6] = -1;
}

void InitAccountingBlock(AccountingBlock* block) {
  *block = {};
  block->advancedAccounting = 2;
}

void InitParkboxBlock(ParkboxBlock* block) {
  block->parkboxDestination = 2;
  block->parkboxWebDestination = 3;
}

void InitFeedersBlock(O_CFeedConfig* block) { *block = {}; }

void InitPrinterStatusBlock(PrinterStatusBlock* block) {
  *block = {};
  block->inkBlack = block->inkCyan = block->inkMagenta = block->inkYellow = kNotDelivered;
}

void InitPrinterInfoBlock(PrinterInfoBlock* block) {
  *block = {};
  std::memcpy(block->controllerVersion, kUnknownVersion, sizeof kUnknownVersion);
  block->margin = kNotDelivered;
  block->rpcInfoValue = -1;
}

void InitMediaEntryList(MediaEntryList* list) { *list = {}; }
void InitRollSizeEntryList(RollSizeEntryList* list) { *list = {}; }

void InitBackchannelResults(BackchannelConnectionOut* record) {
  std::memset(record->hostUsed, 0, sizeof record->hostUsed);
  InitFinisherBlock(&record->finisherStatus);
  InitAccountingBlock(&record->accounting);
  InitParkboxBlock(&record->parkbox);
  InitFeedersBlock(&record->feeders);
  InitPrinterStatusBlock(&record->printerStatus);
  InitPrinterInfoBlock(&record->printerInfo);
  InitMediaEntryList(&record->mediaTypes);
  InitRollSizeEntryList(&record->rollSizes);
  record->stampAvailable = 0;
}

void FreeFeedersBlock(O_CFeedConfig* block) {
  if (FeederEntry* feeders = block->feederEntries.get()) {
    for (std::int32_t i = 0; i < block->feederTotal; ++i) {
      if (MediaEntry* media = feeders[i].media.get()) LocalFree(media);
    }
    LocalFree(feeders);
  }
  InitFeedersBlock(block);
}

void FreeMediaEntryList(MediaEntryList* list) { FreeList<MediaEntry>(list); }
void FreeRollSizeEntryList(RollSizeEntryList* list) { FreeList<RollSizeEntry>(list); }

void FreeBackchannelResults(BackchannelConnectionOut* record) {
  FreeFeedersBlock(&record->feeders);
  FreeMediaEntryList(&record->mediaTypes);
  FreeRollSizeEntryList(&record->rollSizes);
}

void CopyFeedersBlock(const O_CFeedConfig* source, O_CFeedConfig* destination) {
  if (!source || !destination) return;
  destination->rolls = source->rolls;
  destination->trays = source->trays;
  destination->manualFeed = source->manualFeed;
  destination->feederTotal = source->feederTotal;
  destination->feederEntries.set(nullptr);
  const FeederEntry* from = source->feederEntries.get();
  if (source->feederTotal <= 0 || !from) {
    destination->feederTotal = 0;
    return;
  }
  const auto total = static_cast<std::size_t>(source->feederTotal);
  auto* feeders = static_cast<FeederEntry*>(LocalAlloc(LMEM_FIXED, total * sizeof(FeederEntry)));
  if (!feeders) {
    destination->feederTotal = 0;
    return;
  }
  std::memcpy(feeders, from, total * sizeof(FeederEntry));
  for (std::size_t i = 0; i < total; ++i) {
    MediaEntry* copy = nullptr;
    if (const MediaEntry* media = from[i].media.get()) {
      copy = static_cast<MediaEntry*>(LocalAlloc(LMEM_FIXED, sizeof(MediaEntry)));
      if (copy) std::memcpy(copy, media, sizeof(MediaEntry));
    }
    feeders[i].media.set(copy);
  }
  destination->feederEntries.set(feeders);
}

void CopyMediaEntryList(const MediaEntryList* source, MediaEntryList* destination) {
  CopyList<MediaEntry>(source, destination);
}

void CopyRollSizeEntryList(const RollSizeEntryList* source, RollSizeEntryList* destination) {
  CopyList<RollSizeEntry>(source, destination);
}
