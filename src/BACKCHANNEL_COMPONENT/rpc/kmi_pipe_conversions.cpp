// The pipe's conversions of this component: what the requests read, turned into the fields of its result
// record, with its own status and reason rules.

#include "base/trace.h"
#include "driver/query_texts.h"
#include "records/result_lists.h"
#include "rpc/kmi_pipe.h"
#include "rpc/kmi_pipe_lists.h"

// Turns the state the pipe's requests have read into the fields of the x86 result record: feed
// counts and feeder entries, finisher presence words, printer state with its status/reason pairs,
// printer information and parkbox destination. Each method writes straight into the block or
// record it is given and returns 1, except that GetFeedersConfiguration returns 0 when feedCount_
// is -1. GetPrinterStatus first calls AcquireFinisherDevices and then reads four device state
// records. It picks one printer state and appends reason pairs in a fixed order, so the list order
// follows the checks. Feeders and reasons grow one appended element at a time, and an element that
// cannot be appended is skipped instead of failing the conversion.
int CKmiPipe::GetFeedersConfiguration(O_CFeedConfigX86& block) {
  OutputDebugStringW(u"TAMSIN_DEBUG CKmiPipe::GetFeedersConfiguration(O_CFeedConfig& FeedConfig) entered");
  block.rolls = rollCount_;
  block.trays = trayCount_;
  block.thirdKind = thirdKindCount_;
  // The three counts are already written, so with feedCount_ at -1 the block keeps them but gets
  // no feeders, and the method returns 0.
  if (feedCount_ == -1) return 0;
  for (std::size_t i = 0; i < feeds_.size(); ++i) {
    const feedConfig& feed = feeds_[i];
    const FeedCodes codes = CodesOfFeed(feed);
    // The fifth field is the feed's 1-based position in feeds_, so the third feed gets 3; the last
    // field is always 0.
    const FeederEntryX86 entry{codes.kind, codes.subKind, codes.state, feed.extraValue,
                               static_cast<std::int32_t>(i + 1), 0};
    // Value-initialised, so every field is zero before FillMediumOfFeed writes it.
    MediaEntry media{};
    FillMediumOfFeed(feed, media);
    // A feeder that cannot be appended is left out; the others still are.
    AppendFeeder(block, entry, &media);
  }
  return 1;
}

int CKmiPipe::GetFinisherStatus(FinisherBlockX86& block) {
  // Word 1 is written only for printer types outside rules_.typesWithoutFinisher808; for the
  // others it keeps whatever the block held.
  if (!IsOneOf(printerType_, rules_.typesWithoutFinisher808)) block.words[1] = finisherStates_[k808].presence;
  block.words[4] = finisherStates_[k804].presence;
  block.words[2] = finisherStates_[k810].presence;
  block.words[3] = finisherStates_[k805].presence;
  block.words[0] = finisherStates_[k818].presence;
  block.words[5] = finisherStates_[k819].presence;
  // Word 7 carries lastFinisherValue_ only while k806 is present; otherwise it is 0. Word 6 is
  // never written here.
  block.words[7] = FinisherPresent(k806) ? lastFinisherValue_ : 0;
  return 1;
}

int CKmiPipe::GetPrinterStatus(BackchannelConnectionOutX86& out) {
  AcquireFinisherDevices();
  const bool has804 = FinisherPresent(k804);
  const DeviceStateRecord& d800 = deviceStates_[kController800];
  const DeviceStateRecord& d801 = deviceStates_[kDevice801];
  const DeviceStateRecord& d802 = deviceStates_[kDevice802];
  const DeviceStateRecord& d804 = deviceStates_[kDevice804];
  // A pair that cannot be appended is left out; the conversion goes on.
  const auto add = [&](std::int32_t category, std::int32_t code) {
    AppendListElement(out.reasons, out.reasonCount, StatusReasonPair{category, code});
  };

  // The first matching branch sets the state, so this order matters. A 10828 state of 858, or a
  // 10827 state of 840 or 842, gives 3 even when errors are counted. A 10828 state of 850 gives 1
  // with pair (2,6), whatever the error counts.
  if (d802.state10828 == 858 || d802.state10827 == 840 || d802.state10827 == 842) {
    out.printerState = 3;
  } else if (d802.state10828 == 850) {
    out.printerState = 1;
    add(2, 6);
  } else if (d800.errorsCount > 0 || d801.errorsCount > 0 || d802.errorsCount > 0 ||
             (has804 && d804.errorsCount > 0)) {
    out.printerState = 1;
  } else {
    // State 2 only when no device counts errors; device 804 counts only while has804. Pair (2,7)
    // can be added only in this branch.
    out.printerState = 2;
    if (d802.state10828 == 857 || d802.state10828 == 859) add(2, 7);
  }

  if (AnyListed(d800.errors, {877}) || AnyListed(d801.errors, {877}) || AnyListed(d802.errors, {877}) ||
      (has804 && AnyListed(d804.errors, {877}))) {
    add(3, 5);
  }
  if (AnyListed(d800.errors, {875, 876, 881, 882}) || AnyListed(d801.errors, {875}) ||
      AnyListed(d802.errors, {874, 876, 882}) || AnyListed(d802.warnings, {908})) {
    add(3, 4);
  }
  if (AnyListed(d802.warnings, {896}) || AnyListed(d802.errors, {871})) add(3, 8);
  if ((has804 && AnyListed(d804.errors, {873})) || AnyListed(d802.errors, {873})) add(3, 9);
  if (AnyListed(d802.waitings, {911, 912, 913})) add(1, 3);
  if (AnyListed(d802.errors, {872})) add(3, 10);
  // This check follows the state branches, so warning 891 forces state 2 even where 3 or 1 was
  // chosen above.
  if (AnyListed(d802.warnings, {891})) {
    out.printerState = 2;
    add(2, 2);
  }
  if (has804 && (AnyListed(d804.errors, {876, 882, 877}) || d804.state10828 == 850)) add(3, 1);
  return 1;
}

int CKmiPipe::GetPrinterInformation(BackchannelConnectionOutX86& out) {
  out.printerType = printerType_;
  SetFieldText(out.controllerVersion, controllerVersion_);
  out.rpcInfoValue = jobDefinitionValue_;
  return 1;
}

int CKmiPipe::GetParkboxStatus(BackchannelConnectionOutX86& out) {
  // 2420 gives 0, 2421 gives 1, and any other destination gives 2.
  out.parkboxDestination = jobDestination_ == 2420 ? 0 : jobDestination_ == 2421 ? 1 : 2;
  return 1;
}
