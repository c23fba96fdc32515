/*
 * Answers the backchannel interface's printer questions over the web-service client. Every public
 * method first calls connection_.Unusable() and returns any nonzero status it gives unchanged. It
 * then takes a manager from connection_, reads through it and writes the caller's block. Client
 * lists use 1-based GetItem indexes, and every list and item is given back with Release once read.
 * Arrays for feeders, media types and roll sizes come from AllocateResultElements and are stored
 * in the block together with their count. Printer status is built in two steps: GetPrinterStatus
 * sets state, printer reasons and ink, then RunFinisherRule appends the folder's reasons to the
 * same block through AppendReason.
 */
#include "web_service/ulvo_backchannel.h"

#include <algorithm>
#include <iterator>

#include "driver/query_texts.h"
#include "driver/roll_name_table.h"
#include "operations/result_memory.h"
#include "web_service/ulvo_reading.h"

namespace {

// The controller version field holds 23 characters and its zero.
constexpr std::size_t kVersionChars = 23;

// Client codes handed to StatusOfClientCode. A method starts from kClientCodeOk when a missing
// list counts as no failure, and from kClientCodeFailed when only a read that is actually made may
// change it.
constexpr int kClientCodeOk = 0;
constexpr int kClientCodeFailed = 1;
// The return value of GetJobDestination that GetParkboxStatus turns into a parkboxWebDestination
// of 3.
constexpr int kDestinationNotSupported = 7;

void Trace(std::u16string_view text) { TraceUlvo(text); }

// Adds a reason pair after those the block holds, at most five; `once` skips a pair the block holds already.
void AppendReason(PrinterStatusBlock& status, StatusReason reason, bool once) {
  // The clamp keeps indexing inside reasons even when the caller's reasonCount is negative or
  // larger than the array.
  const int count = std::clamp(status.reasonCount, 0, static_cast<int>(std::size(status.reasons)));
  // With once set, a pair equal in both category and code to any held pair is not added again.
  // GetPrinterStatus passes false, so repeated printer problems each take a slot.
  if (once && std::any_of(status.reasons, status.reasons + count, [&](const StatusReason& held) {
        return held.category == reason.category && held.code == reason.code;
      }))
    return;
  // A full array drops the new pair silently, and reasonCount stays at capacity.
  if (count == static_cast<int>(std::size(status.reasons))) return;
  status.reasons[count] = reason;
  status.reasonCount = count + 1;
}

// The medium of one feeder, or null when it has none (or memory is short).
MediaEntry* MediumOf(CFeeder& feeder, int& code) {
  // The medium is read into a local first, so nothing is allocated when ReadMedium reports no
  // medium; code is passed through to ReadMedium.
  MediaEntry read{};
  if (!ReadMedium(feeder, read, code)) return nullptr;
  // If this one-element allocation fails, null is returned even though a medium was read.
  MediaEntry* entry = AllocateResultElements<MediaEntry>(1);
  if (entry) *entry = read;
  return entry;
}

// The printer's problems as reason pairs, by its reason words.
bool PrinterReason(const std::u16string& reason, StatusReason& pair) {
  // Four problem words share the pair {3, 4}. Any word not listed returns false and leaves pair as
  // it was, so GetPrinterStatus skips it.
  if (reason == u"InkCartridgeEmpty" || reason == u"PaperJam" || reason == u"OutputDeliveryFull" ||
      reason == u"DoorOpened") {
    pair = {3, 4};
  } else if (reason == u"MediaRequest") {
    pair = {1, 3};
  } else if (reason == u"LowInkLevel") {
    pair = {2, 2};
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Asks nothing of its own: both accounting flags come from IsAdvancedAccountingAvailable.
int CUlvoBackchannel::IsAccountingAvailable(AccountingBlock* accounting) {
  return IsAdvancedAccountingAvailable(accounting);
}

// The web service offers no accounting question: its controllers count as offering both.
int CUlvoBackchannel::IsAdvancedAccountingAvailable(AccountingBlock* accounting) {
  if (const int refused = connection_.Unusable()) return refused;
  Trace(u"Acquiring advanced accounting availability");
  // Only the presence of an information manager is checked and no question is sent; both flags are
  // then set to 1.
  if (!connection_.InformationManager()) return StatusFailure;
  accounting->accountingAvailable = 1;
  accounting->advancedAccounting = 1;
  Trace(u"Advanced accounting availability acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::IsStampAvailable(std::int32_t* stampAvailable) {
  *stampAvailable = 0;
  // The output was zeroed before this check, so a refused query still reads as no stamp.
  if (const int refused = connection_.Unusable()) return refused;
  Trace(u"Acquiring Stamp status");
  // A missing manager, or any answer other than 1, still returns StatusSuccess with 0; the return
  // value of IsCustomStampAvailable is not looked at.
  if (CPrinterInformationManager* information = connection_.InformationManager()) {
    int available = 0;
    information->IsCustomStampAvailable(&available);
    if (available == 1) *stampAvailable = 1;
  }
  Trace(u"Stamp status acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::GetParkboxStatus(ParkboxBlock* parkbox) {
  if (const int refused = connection_.Unusable()) return refused;
  Trace(u"Acquiring Parkbox status");
  CPrinterInformationManager* information = connection_.InformationManager();
  if (!information) return StatusFailure;
  // Any destination other than 0 or 1, including this starting value, maps to 2 below.
  int destination = 2;
  if (information->GetJobDestination(&destination) == kDestinationNotSupported) {
    parkbox->parkboxWebDestination = 3;
  } else {
    // Swaps 0 and 1: destination 0 gives 1 and destination 1 gives 0. The tests see the
    // PrintAndStore workflow as 1 and Store as 0.
    parkbox->parkboxWebDestination = destination == 0 ? 1 : destination == 1 ? 0 : 2;
  }
  Trace(u"Inbox status acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::GetPrinterInformation(PrinterInfoBlock* information) {
  if (const int refused = connection_.Unusable()) return refused;
  CPrinterInformationManager* manager = connection_.InformationManager();
  if (!manager) return StatusFailure;
  Trace(u"Acquiring controller version");
  const std::u16string version =
      ReadUlvoText([&](std::u16string& t, int* n) { return manager->GetControllerVersion(t, n); });
  // An empty version leaves both the connection's stored version and the caller's field untouched.
  // Otherwise the connection keeps the full text and the field only its first 23 characters.
  if (!version.empty()) {
    connection_.ControllerVersion() = version;
    SetFieldText(information->controllerVersion, version.substr(0, kVersionChars));
  }
  Trace(u"controller version acquired");
  Trace(u"Acquiring Printer Model");
  // The client code from ReadModel is never turned into a status, so the result is StatusSuccess
  // whatever the model read gives.
  int code = kClientCodeOk;
  information->typeCode = connection_.ReadModel(code);
  Trace(u"Printer Model acquired");
  Trace(u"Acquiring printer margins");
  int margin = 0;
  // Integer division applied only when the call returns 0, so 5000 and 5999 both give 5. On any
  // other return, margin keeps the caller's value.
  if (manager->GetPrinterMargin(&margin) == 0) information->margin = margin / 1000;
  Trace(u"Printer margins acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::GetFeedersConfiguration(O_CFeedConfig* feeders) {
  if (const int refused = connection_.Unusable()) return refused;
  // Starts as failed, so a missing list or an empty list, where no read changes code, gives
  // StatusOfClientCode of the failure code. The tests expect StatusModelNotSupported for an empty
  // feeder list.
  int code = kClientCodeFailed;
  CMediaManager* media = connection_.MediaManager();
  CFeederList* list = media ? media->GetFeederList() : nullptr;
  if (!list) return StatusOfClientCode(code, StatusTimeout);
  const int count = list->GetCount();
  // With a count of zero, nothing is allocated and the block ends with a total of 0 and null
  // entries.
  FeederEntry* entries = count > 0 ? AllocateResultElements<FeederEntry>(static_cast<std::size_t>(count)) : nullptr;
  // The count goes out only with its array, so that no reader sees a count without entries.
  if (count > 0 && !entries) {
    feeders->feederTotal = 0;
    feeders->feederEntries.set(nullptr);
    list->Release();
    return StatusFailure;
  }
  // Items are 1-based and entries 0-based. Rolls (feeder type 0) and other feeders are numbered
  // apart, each counting up from the block's current rolls or trays; a roll, a tray and a roll get
  // 1, 1, 2.
  for (int i = 1; i <= count; ++i) {
    CFeeder* feeder = list->GetItem(i);
    // A missing item leaves its entry as allocated, and it is still counted in feederTotal.
    if (!feeder) continue;
    FeederEntry& entry = entries[i - 1];
    if (feeder->GetFeederType() == 0) {
      entry.kind = 1;
      entry.runningNumber = ++feeders->rolls;
    } else {
      entry.kind = 2;
      entry.subKind = 1;
      entry.runningNumber = ++feeders->trays;
    }
    // The same code goes to every read of every feeder, and StatusOfClientCode sees whatever it
    // holds after the last one.
    entry.state = FeederState(ReadUlvoText([&](std::u16string& t, int* n) { return feeder->GetFeederState(t, n); }, code));
    entry.media.set(MediumOf(*feeder, code));
    feeder->Release();
  }
  feeders->feederTotal = count;
  feeders->feederEntries.set(entries);
  list->Release();
  return StatusOfClientCode(code, StatusTimeout);
}

int CUlvoBackchannel::GetMediaTypeList(MediaEntryList* mediaTypes) {
  if (const int refused = connection_.Unusable()) return refused;
  int code = kClientCodeOk;
  CMediaManager* media = connection_.MediaManager();
  CMediaTypeList* list = media ? media->GetMediaTypeList() : nullptr;
  // No manager or no list counts as a success and leaves the block untouched.
  if (!list) return StatusSuccess;
  const int count = list->GetCount();
  MediaEntry* entries = nullptr;
  if (count > 0) {
    entries = AllocateResultElements<MediaEntry>(static_cast<std::size_t>(count));
    if (!entries) {
      list->Release();
      return StatusFailure;
    }
    for (int i = 1; i <= count; ++i) {
      if (CMediaType* type = list->GetItem(i)) {
        // code is assigned, not combined, so only the last FillMediaType reaches the status and an
        // earlier item's failure is lost.
        code = FillMediaType(*type, entries[i - 1]);
        type->Release();
      }
    }
  }
  list->Release();
  // Count and array are written together after the loop, even for zero items (count 0, entries
  // null).
  mediaTypes->count = count;
  mediaTypes->entries.set(entries);
  return StatusOfClientCode(code);
}

int CUlvoBackchannel::GetRollSizeList(RollSizeEntryList* rollSizes) {
  if (const int refused = connection_.Unusable()) return refused;
  int code = kClientCodeOk;
  CMediaManager* media = connection_.MediaManager();
  CRollSizeList* list = media ? media->GetRollSizeList() : nullptr;
  if (!list) return StatusSuccess;
  const int count = list->GetCount();
  RollSizeEntry* entries = nullptr;
  if (count > 0) {
    entries = AllocateResultElements<RollSizeEntry>(static_cast<std::size_t>(count));
    if (!entries) {
      list->Release();
      return StatusFailure;
    }
    for (int i = 1; i <= count; ++i) {
      CRollSize* size = list->GetItem(i);
      if (!size) continue;
      RollSizeEntry& entry = entries[i - 1];
      // The name is read once and used both as the roll-size name and as the key for the roll id.
      const std::u16string name =
          ReadUlvoText([&](std::u16string& t, int* n) { return size->GetResourceId(t, n); }, code);
      SetFieldText(entry.rollSizeName, name);
      SetFieldText(entry.rollSizeDescription,
                   ReadUlvoText([&](std::u16string& t, int* n) { return size->GetShortDescription(t, n); }, code));
      // The roll id is looked up by resource id; in the tests, poster-b0-roll gives 36.
      entry.rollId = RollNameTable::RollIdOfName(name);
      size->Release();
    }
  }
  list->Release();
  rollSizes->count = count;
  rollSizes->entries.set(entries);
  return StatusOfClientCode(code);
}

int CUlvoBackchannel::RunFinisherRule(FinisherBlock* finisher, PrinterStatusBlock* status) {
  // Returns a client code, not a status. Without a manager or a list, it returns
  // kClientCodeFailed.
  int code = kClientCodeFailed;
  CFinisherManager* manager = connection_.FinisherManager();
  CFinisherList* list = manager ? manager->GetFinisherList() : nullptr;
  if (!list) return code;
  const int count = list->GetCount();
  for (int i = 1; i <= count; ++i) {
    CFinisher* folder = list->GetItem(i);
    if (!folder) continue;
    // Only finishers whose type text is Folder are read; all others are only released.
    if (ReadUlvoText([&](std::u16string& t, int* n) { return folder->GetType(t, n); }, code) == u"Folder") {
      // A null finisher (from GetPrinterStatus) skips the abilities, and a null status (from
      // GetFinisherStatus) skips the reasons, so each caller gets one half of the rule.
      if (finisher) ReadFolderAbilities(*folder, finisher->words, 5, code);
      if (CFinisherStatuses* statuses = manager->GetFinisherStatuses(folder)) {
        if (StateText(*statuses, code) == u"Stopped" && status) {
          const int reasons = statuses->GetReasonCount();
          // A stopped folder with no reasons still adds {3, 4}. PaperJam adds {3, 4} only if
          // absent, so a printer jam plus a folder jam give one pair. Disconnected and SwitchedOff
          // add {2, 1} each time they appear.
          if (reasons == 0) AppendReason(*status, {3, 4}, true);
          for (int r = 1; r <= reasons; ++r) {
            CReason* reason = statuses->GetReason(r);
            if (!reason) continue;
            const std::u16string text = TextOf(*reason);
            if (text == u"PaperJam") AppendReason(*status, {3, 4}, true);
            if (text == u"Disconnected" || text == u"SwitchedOff") AppendReason(*status, {2, 1}, false);
            reason->Release();
          }
        }
        statuses->Release();
      }
    }
    folder->Release();
  }
  list->Release();
  return code;
}

int CUlvoBackchannel::GetFinisherStatus(FinisherBlock* finisher) {
  if (const int refused = connection_.Unusable()) return refused;
  // status is null here, so only the finisher block is written.
  return StatusOfClientCode(RunFinisherRule(finisher, nullptr));
}

int CUlvoBackchannel::GetPrinterStatus(PrinterStatusBlock* status) {
  if (const int refused = connection_.Unusable()) return refused;
  int code = kClientCodeFailed;
  if (CPrinterInformationManager* information = connection_.InformationManager()) {
    CPrinterStatuses* printer = information->GetPrinterStatuses();
    CQueueStatuses* queue = information->GetQueueStatuses();
    const std::u16string printerState = printer ? StateText(*printer, code) : u"";
    const std::u16string queueState = queue ? StateText(*queue, code) : u"";
    // If either status object is missing or gives an empty state, state and reasons keep the
    // caller's values; code is passed to both reads.
    if (!printerState.empty() && !queueState.empty()) {
      const bool ready = printerState == u"Idle" || printerState == u"Busy";
      const bool held = queueState == u"Suspended" || queueState == u"Stopped";
      // State is 3 only when the printer is Idle or Busy and the queue is Suspended or Stopped.
      // Any other pair, such as a Stopped printer over a Running queue, gives 2.
      status->state = ready && held ? 3 : 2;
      if (printerState == u"Stopped") {
        // Reasons are cleared and refilled only for a Stopped printer. Otherwise the block's
        // existing count stays, and RunFinisherRule appends after it.
        status->reasonCount = 0;
        const int reasons = printer->GetReasonCount();
        for (int r = 1; r <= reasons; ++r) {
          CReason* reason = printer->GetReason(r);
          if (!reason) continue;
          StatusReason pair{};
          // Example: PaperJam, DoorOpened, InkCartridgeEmpty, OutputDeliveryFull, MediaRequest and
          // LowInkLevel give four {3, 4} and one {1, 3}, filling five slots. LowInkLevel's {2, 2}
          // is then dropped.
          if (PrinterReason(TextOf(*reason), pair)) AppendReason(*status, pair, false);
          reason->Release();
        }
      }
    }
    if (printer) printer->Release();
    if (queue) queue->Release();
    // Ink levels are copied whenever an ink object exists, whatever the state reads gave.
    if (CInk* ink = information->GetInk()) {
      status->inkBlack = ink->GetBlack();
      status->inkCyan = ink->GetCyan();
      status->inkMagenta = ink->GetMagenta();
      status->inkYellow = ink->GetYellow();
      ink->Release();
    }
  }
  // The folder's reasons come after the printer's. The code this call returns is ignored, so only
  // the printer and queue reads decide the status.
  RunFinisherRule(nullptr, status);
  return StatusOfClientCode(code);
}
