/*
 * Each operation first returns the connection's refusal code when Unusable gives one, then reads
 * through the connection's information, media or finisher manager and fills the caller's record.
 * Lists are walked by 1-based index, and each item and list read is released afterwards. Client
 * codes from the readings become the returned status through StatusOfClientCode. Printer and
 * folder problems go into the result record's reason list as category and code pairs.
 */
#include "web_service/ulvo_backchannel.h"

#include "driver/query_texts.h"
#include "records/result_lists.h"
#include "web_service/ulvo_reading.h"

namespace {

// The controller version field holds 23 characters and its zero.
constexpr std::size_t kVersionChars = 23;
constexpr int kClientCodeOk = 0;
constexpr int kClientCodeFailed = 1;
constexpr int kDestinationNotSupported = 7;

// Looks in the result record's reason list for a pair with the same category and code; words that
// resolve to nothing are skipped.
bool Holds(const BackchannelConnectionOutX86& out, StatusReasonPair pair) {
  const ListWords words = WordsOfList(out.reasons, out.reasonCount);
  for (std::size_t i = 0; i < words.count; ++i) {
    const StatusReasonPair* held = ResolveAs<StatusReasonPair>(words.words[i]);
    if (held && held->category == pair.category && held->code == pair.code) return true;
  }
  return false;
}

// A pair that cannot be appended is left out.
void AddReason(BackchannelConnectionOutX86& out, StatusReasonPair pair) {
  AppendListElement(out.reasons, out.reasonCount, pair);
}

// The printer's problems of a warning as reason pairs, by its reason words.
bool WarningReason(const std::u16string& reason, StatusReasonPair& pair) {
  // Three reason words share the pair {3, 4}. Any unlisted word returns false with the pair
  // untouched, so nothing is added for it.
  if (reason == u"InkCartridgeEmpty" || reason == u"OutputDeliveryFull" || reason == u"DoorOpened") {
    pair = {3, 4};
  } else if (reason == u"MediaRequest") {
    pair = {1, 3};
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The web service offers no accounting question: its controllers count as offering advanced accounting.
int CUlvoBackchannel::IsAdvancedAccountingAvailable(std::int32_t* answer) {
  if (const int refused = connection_.Unusable()) return refused;
  TraceUlvo(u"Acquiring advanced accounting availability");
  // Without an information manager the call fails and the answer is left unwritten; with one, the
  // manager is not asked anything.
  if (!connection_.InformationManager()) return StatusFailure;
  accountingAnswer_ = AdvancedAccountingAvailable;
  *answer = accountingAnswer_;
  TraceUlvo(u"Advanced accounting availability acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::IsStampAvailable(std::int32_t* stampAvailable) {
  *stampAvailable = 0;
  if (const int refused = connection_.Unusable()) return refused;
  TraceUlvo(u"Acquiring Stamp status");
  if (CPrinterInformationManager* information = connection_.InformationManager()) {
    int available = 0;
    information->IsCustomStampAvailable(&available);
    if (available == 1) *stampAvailable = 1;
  }
  TraceUlvo(u"Stamp status acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::GetParkboxStatus(BackchannelConnectionOutX86& out) {
  if (const int refused = connection_.Unusable()) return refused;
  TraceUlvo(u"Acquiring Parkbox status");
  CPrinterInformationManager* information = connection_.InformationManager();
  if (!information) return StatusFailure;
  int destination = 2;
  // Code 7 means the destination is not supported and gives 3, whatever was written.
  if (information->GetJobDestination(&destination) == kDestinationNotSupported) {
    out.parkboxWebDestination = 3;
  } else {
    // 0 and 1 swap, and any other value gives 2, including the preset 2 when the manager wrote
    // nothing.
    out.parkboxWebDestination = destination == 0 ? 1 : destination == 1 ? 0 : 2;
  }
  TraceUlvo(u"Inbox status acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::GetPrinterInformation(BackchannelConnectionOutX86& out) {
  if (const int refused = connection_.Unusable()) return refused;
  CPrinterInformationManager* manager = connection_.InformationManager();
  if (!manager) return StatusFailure;
  TraceUlvo(u"Acquiring controller version");
  const std::u16string version =
      ReadUlvoText([&](std::u16string& t, int* n) { return manager->GetControllerVersion(t, n); });
  // The connection keeps the full version, while the record's field takes at most 23 characters,
  // e.g. a 30-character version is cut to its first 23.
  if (!version.empty()) {
    connection_.ControllerVersion() = version;
    SetFieldText(out.controllerVersion, version.substr(0, kVersionChars));
  }
  TraceUlvo(u"controller version acquired");
  TraceUlvo(u"Acquiring Printer Model");
  int code = kClientCodeOk;
  out.printerType = connection_.ReadModel(code);
  TraceUlvo(u"Printer Model acquired");
  TraceUlvo(u"Acquiring printer margins");
  int margin = 0;
  // Integer division, e.g. 5400 becomes 5; a nonzero return leaves the record's margin as it was.
  if (manager->GetPrinterMargin(&margin) == 0) out.margin = margin / 1000;
  TraceUlvo(u"Printer margins acquired");
  std::fill(std::begin(out.featureFlags), std::end(out.featureFlags), 1);
  return StatusSuccess;
}

int CUlvoBackchannel::GetFeedersConfiguration(O_CFeedConfigX86& feeders) {
  if (const int refused = connection_.Unusable()) return refused;
  // Starts as failed, so a missing media manager or feeder list reports failure through
  // StatusOfClientCode with StatusTimeout.
  int code = kClientCodeFailed;
  CMediaManager* media = connection_.MediaManager();
  CFeederList* list = media ? media->GetFeederList() : nullptr;
  if (!list) return StatusOfClientCode(code, StatusTimeout);
  const int count = list->GetCount();
  for (int i = 1; i <= count; ++i) {
    CFeeder* feeder = list->GetItem(i);
    if (!feeder) continue;
    // Type 0 counts as a roll and any other type as a tray, each with its own running number:
    // types 0, 3, 0 get roll 1, tray 1, roll 2.
    FeederEntryX86 entry{0, 0, 0, -1, 0, 0};
    if (feeder->GetFeederType() == 0) {
      entry.kind = 1;
      entry.runningNumber = ++feeders.rolls;
    } else {
      entry.kind = 2;
      entry.subKind = 1;
      entry.runningNumber = ++feeders.trays;
    }
    entry.state =
        FeederState(ReadUlvoText([&](std::u16string& t, int* n) { return feeder->GetFeederState(t, n); }, code));
    MediaEntry medium{};
    const bool hasMedium = ReadMedium(*feeder, medium, code);
    // A feeder that cannot be appended is left out.
    AppendFeeder(feeders, entry, hasMedium ? &medium : nullptr);
    feeder->Release();
  }
  list->Release();
  return StatusOfClientCode(code, StatusTimeout);
}

int CUlvoBackchannel::GetMediaTypeList(BackchannelConnectionOutX86& out) {
  if (const int refused = connection_.Unusable()) return refused;
  int code = kClientCodeOk;
  CMediaManager* media = connection_.MediaManager();
  CMediaTypeList* list = media ? media->GetMediaTypeList() : nullptr;
  // Unlike the feeders, a missing media type list is no failure: the record gets no media types
  // and success is returned.
  if (!list) return StatusSuccess;
  const int count = list->GetCount();
  for (int i = 1; i <= count; ++i) {
    if (CMediaType* type = list->GetItem(i)) {
      MediaEntry entry{};
      // Overwritten for each type, so only the last type's code decides the status; the entry is
      // appended whatever the code.
      code = FillMediaType(*type, entry);
      AppendListElement(out.mediaTypes, out.mediaTypeCount, entry);
      type->Release();
    }
  }
  list->Release();
  return StatusOfClientCode(code);
}

int CUlvoBackchannel::RunFinisherRule(FinisherBlockX86* finisher, BackchannelConnectionOutX86* status) {
  // Returns the raw client code, still failed when there is no finisher list; callers convert it.
  int code = kClientCodeFailed;
  CFinisherManager* manager = connection_.FinisherManager();
  CFinisherList* list = manager ? manager->GetFinisherList() : nullptr;
  if (!list) return code;
  const int count = list->GetCount();
  for (int i = 1; i <= count; ++i) {
    CFinisher* folder = list->GetItem(i);
    if (!folder) continue;
    // Only finishers whose type text is Folder are read; the others are just released.
    if (ReadUlvoText([&](std::u16string& t, int* n) { return folder->GetType(t, n); }, code) == u"Folder") {
      if (finisher) ReadFolderAbilities(*folder, finisher->words, 6, code);
      if (CFinisherStatuses* statuses = manager->GetFinisherStatuses(folder)) {
        const std::u16string state = StateText(*statuses, code);
        // A warning adds {3, 4} only when the reasons do not hold it yet, while an error adds {2,
        // 1} each time it is met.
        if (status && state == u"Warning" && !Holds(*status, {3, 4})) AddReason(*status, {3, 4});
        if (status && state == u"Error") AddReason(*status, {2, 1});
        statuses->Release();
      }
    }
    folder->Release();
  }
  list->Release();
  return code;
}

int CUlvoBackchannel::GetFinisherStatus(FinisherBlockX86& finisher) {
  if (const int refused = connection_.Unusable()) return refused;
  // With no status record, the rule reads only the folder abilities.
  return StatusOfClientCode(RunFinisherRule(&finisher, nullptr));
}

int CUlvoBackchannel::GetPrinterStatus(BackchannelConnectionOutX86& out) {
  if (const int refused = connection_.Unusable()) return refused;
  int code = kClientCodeFailed;
  if (CPrinterInformationManager* information = connection_.InformationManager()) {
    CPrinterStatuses* printer = information->GetPrinterStatuses();
    CQueueStatuses* queue = information->GetQueueStatuses();
    // A missing status object gives an empty state, and either state empty leaves printerState and
    // the reasons untouched.
    const std::u16string printerState = printer ? StateText(*printer, code) : u"";
    const std::u16string queueState = queue ? StateText(*queue, code) : u"";
    if (!printerState.empty() && !queueState.empty()) {
      const bool ready = printerState == u"Idle" || printerState == u"Busy";
      const bool held = queueState == u"Suspended" || queueState == u"Stopped";
      // Error gives 1, Idle or Busy behind a suspended or stopped queue gives 3, and anything else
      // gives 2, e.g. Busy with Stopped is 3 and Warning with Stopped is 2.
      out.printerState = printerState == u"Error" ? 1 : ready && held ? 3 : 2;
      if (printerState == u"Warning") {
        const int reasons = printer->GetReasonCount();
        for (int r = 1; r <= reasons; ++r) {
          CReason* reason = printer->GetReason(r);
          if (!reason) continue;
          StatusReasonPair pair{};
          if (WarningReason(TextOf(*reason), pair)) AddReason(out, pair);
          reason->Release();
        }
      }
    }
    if (printer) printer->Release();
    if (queue) queue->Release();
    if (CInk* ink = information->GetInk()) {
      out.inkBlack = ink->GetBlack();
      out.inkCyan = ink->GetCyan();
      out.inkMagenta = ink->GetMagenta();
      out.inkYellow = ink->GetYellow();
      ink->Release();
    }
  }
  // The folder problems join the same reasons, but the rule's code is dropped: the status comes
  // from the printer and queue readings only.
  RunFinisherRule(nullptr, &out);
  return StatusOfClientCode(code);
}
