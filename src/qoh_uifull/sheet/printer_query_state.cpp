/*
 * Copies a back-channel query result into PrinterQueryState, which owns the feeder block and frees
 * it in its destructor and before each copy. The status is always taken. Feeders are either copied
 * as reported, with their counts clamped, or, when configurationLock is set, laid out by
 * configuredFeeds, with each position filled from the entry the printer reported for it.
 */
#include "sheet/printer_query_state.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "settings/acquired_results.h"

namespace {

constexpr std::int32_t kRollFeeder = 1;
constexpr std::int32_t kTrayFeeder = 2;
constexpr std::int32_t kEmptyFeeder = 3;

MediaEntry* CopyMedia(const MediaEntry* media) {
  if (media == nullptr) return nullptr;
  // A byte copy into a new LocalAlloc block. The result is null when there is no media or the
  // allocation fails, and the entry then has no media.
  auto* copy = static_cast<MediaEntry*>(LocalAlloc(LMEM_FIXED, sizeof(MediaEntry)));
  if (copy != nullptr) std::memcpy(copy, media, sizeof(MediaEntry));
  return copy;
}

// The reported entry of roll `roll` or tray `tray` (0-based), null when the printer reported none.
const FeederEntry* ReportedRoll(const O_CFeedConfig& reported, std::int32_t roll) {
  const FeederEntry* entries = reported.feederEntries.get();
  // The caller has already checked that the entries are non-null. A roll past the reported count
  // or past the array gives null.
  if (roll >= reported.rolls || roll >= reported.feederTotal) return nullptr;
  return &entries[roll];
}

const FeederEntry* ReportedTray(const O_CFeedConfig& reported, std::int32_t tray) {
  const FeederEntry* entries = reported.feederEntries.get();
  const std::int32_t index = std::max(reported.rolls, 0) + tray;
  if (tray >= reported.trays || index >= reported.feederTotal) return nullptr;
  return &entries[index];
}

// One entry per configured roll and tray, rolls first: what the printer reported of it, else empty.
void TakeConfiguredFeeders(const O_CFeedConfig& reported, const FeedConfig& configured, O_CFeedConfig& feeders) {
  const std::int32_t rolls = std::max(configured.rolls, 0);
  const std::int32_t trays = std::max(configured.trays, 0);
  const std::int32_t total = rolls + trays;
  // When no feeders are configured or the allocation fails, the block keeps no entries, and only
  // manualFeed has been set.
  if (total == 0) return;
  // LMEM_ZEROINIT leaves every field not set below at zero, for example the subKind of rolls.
  auto* entries = static_cast<FeederEntry*>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, static_cast<SIZE_T>(total) * sizeof(FeederEntry)));
  if (entries == nullptr) return;
  // Example: with 2 configured rolls and 1 tray, and 1 reported roll and 2 trays, entry 0 takes
  // reported entry 0, entry 1 stays an empty roll, and entry 2 takes reported entry 1 (the first
  // reported tray).
  for (std::int32_t i = 0; i < total; ++i) {
    FeederEntry& entry = entries[i];
    const bool roll = i < rolls;
    entry.kind = roll ? kRollFeeder : kTrayFeeder;
    entry.state = kEmptyFeeder;
    const FeederEntry* from = roll ? ReportedRoll(reported, i) : ReportedTray(reported, i - rolls);
    if (from == nullptr) continue;
    // A reported roll takes its remaining length too, so a loaded roll never shows as empty.
    entry.state = from->state;
    entry.runningNumber = from->runningNumber;
    entry.feedAttribute = from->feedAttribute;
    if (!roll) entry.subKind = from->subKind;
    entry.media.set(CopyMedia(from->media.get()));
  }
  feeders.rolls = rolls;
  feeders.trays = trays;
  feeders.feederTotal = total;
  feeders.feederEntries.set(entries);
}

}  // namespace

PrinterQueryState::PrinterQueryState() {
  InitPrinterStatusBlock(&printerStatus);
  InitFeedersBlock(&feeders);
}

PrinterQueryState::~PrinterQueryState() { FreeFeedersBlock(&feeders); }

void PrinterQueryState::CopyBackchannelResults(const BackchannelConnectionOut& results) {
  FreeFeedersBlock(&feeders);
  printerStatus = results.printerStatus;
  const O_CFeedConfig& reported = results.feeders;
  // Without reported entries the block stays freed, and only the status is kept.
  if (reported.feederEntries.get() == nullptr || reported.feederTotal <= 0) return;
  feeders.manualFeed = reported.manualFeed;
  if (configurationLock != 0) {
    TakeConfiguredFeeders(reported, configuredFeeds, feeders);
    return;
  }
  CopyFeedersBlock(&reported, &feeders);
  // The counts never promise more entries than the array holds.
  feeders.rolls = std::clamp(feeders.rolls, 0, feeders.feederTotal);
  feeders.trays = std::clamp(feeders.trays, 0, feeders.feederTotal - feeders.rolls);
}
