// The pipe's conversions: what the requests read, turned into the blocks of the result record.

#include <algorithm>

#include "driver/query_texts.h"
#include "operations/result_memory.h"
#include "rpc/kmi_pipe.h"
#include "rpc/kmi_pipe_lists.h"

// Builds one feeder entry per acquired feed, numbered from 1, each with its own medium. A medium
// that cannot be allocated leaves that entry's medium null, but the entry still goes out. The
// three kind counts come from AcquireFeedersConfiguration and stay -1 if it never counted, while
// feederTotal is the size of feeds_.
int CKmiPipe::GetFeedersConfiguration(O_CFeedConfig& block) {
  // The counts go out only with their array, so that no reader meets a count without entries.
  FeederEntry* entries = AllocateResultElements<FeederEntry>(feeds_.size());
  if (!entries) return 0;
  for (std::size_t i = 0; i < feeds_.size(); ++i) {
    const feedConfig& feed = feeds_[i];
    FeederEntry& entry = entries[i];
    const FeedCodes codes = CodesOfFeed(feed);
    entry.runningNumber = static_cast<std::int32_t>(i + 1);
    entry.kind = codes.kind;
    entry.state = codes.state;
    entry.subKind = codes.subKind;
    entry.feedAttribute = feed.extraValue;
    MediaEntry* media = AllocateResultElements<MediaEntry>(1);
    entry.media.set(media);
    if (media) FillMediumOfFeed(feed, *media);
  }
  block.rolls = rollCount_;
  block.trays = trayCount_;
  block.manualFeed = thirdKindCount_;
  block.feederTotal = static_cast<std::int32_t>(feeds_.size());
  block.feederEntries.set(entries);
  return 1;
}

// Reads the presence flags (0 or 1) that AcquireFinisherDevices stored, so that acquisition must
// run first. Word 1 is written only for printer types outside typesWithoutFinisher808; otherwise
// it keeps what the block held.
int CKmiPipe::GetFinisherStatus(FinisherBlock& block) {
  if (!IsOneOf(printerType_, rules_.typesWithoutFinisher808)) block.words[1] = finisherStates_[k808].presence;
  block.words[4] = finisherStates_[k804].presence;
  block.words[2] = finisherStates_[k810].presence;
  block.words[3] = finisherStates_[k805].presence;
  block.words[0] = finisherStates_[k818].presence;
  block.words[7] = finisherStates_[k819].presence;
  // Word 6 carries the last finisher device's extra value only while that device is present, else
  // 0.
  block.words[6] = FinisherPresent(k806) ? lastFinisherValue_ : 0;
  return 1;
}

// The finisher devices are refreshed here only to learn whether device 804 is present; whatever
// that call answers, the presence used is what finisherStates_ then holds.
int CKmiPipe::GetPrinterStatus(PrinterStatusBlock& block) {
  AcquireFinisherDevices();
  const bool has804 = FinisherPresent(k804);
  const DeviceStateRecord& d800 = deviceStates_[kController800];
  const DeviceStateRecord& d801 = deviceStates_[kDevice801];
  const DeviceStateRecord& d802 = deviceStates_[kDevice802];
  const DeviceStateRecord& d804 = deviceStates_[kDevice804];

  const auto stopped = [](const DeviceStateRecord& d) { return d.state10828 == 850 || d.state10828 == 858; };
  const auto held = [](const DeviceStateRecord& d) { return d.state10827 == 840 || d.state10827 == 842; };
  // A stop or hold outranks errors. For example, state10828 of 858 on device 801 gives state 3
  // even with positive error counts. Device 804 takes part only in the error test, and only when
  // present.
  if (stopped(d800) || stopped(d801) || stopped(d802) || held(d800) || held(d802)) {
    block.state = 3;
  } else if (d800.errorsCount > 0 || d801.errorsCount > 0 || d802.errorsCount > 0 ||
             (has804 && d804.errorsCount > 0)) {
    block.state = 1;
  } else {
    block.state = 2;
  }

  // Reasons are added in a fixed order, each at most once, so there are at most five pairs.
  std::int32_t pairs = 0;
  const auto add = [&](std::int32_t category, std::int32_t code) {
    block.reasons[pairs] = {category, code};
    ++pairs;
  };
  bool stoppedByError = false, jammed = false;
  // All five kept codes of each list are checked; places the library left unfilled hold -1 and
  // match nothing.
  for (std::size_t i = 0; i < kListedCodes; ++i) {
    stoppedByError = stoppedByError || Lists(d800.errors, {877}, i) || Lists(d801.errors, {877}, i) ||
                     Lists(d802.errors, {877}, i) || (has804 && Lists(d804.errors, {877}, i));
    jammed = jammed || (has804 && Lists(d804.errors, {873}, i)) || Lists(d802.errors, {873, 872, 874, 871}, i);
  }
  if (stoppedByError) add(3, 5);
  if (jammed) add(3, 4);
  if (AnyListed(d802.waitings, {911, 912, 913})) add(1, 3);
  if (AnyListed(d802.warnings, {891})) add(2, 2);
  if (has804 && (AnyListed(d804.errors, {876, 882, 877}) || d804.state10828 == 850)) add(3, 1);
  block.reasonCount = pairs;
  return 1;
}

int CKmiPipe::GetPrinterInformation(PrinterInfoBlock& block) {
  SetFieldText(block.controllerVersion, controllerVersion_);
  block.typeCode = printerType_;
  block.rpcInfoValue = jobDefinitionValue_;
  return 1;
}

int CKmiPipe::GetParkboxStatus(ParkboxBlock& block) {
  // 2420 gives 0 and 2421 gives 1; any other value, including -1 when no destination was ever
  // delivered, gives 2.
  block.parkboxDestination = jobDestination_ == 2420 ? 0 : jobDestination_ == 2421 ? 1 : 2;
  return 1;
}
