#include "web_service/ulvo_backchannel.h"

#include <algorithm>
#include <iterator>

#include "base/modules.h"
#include "driver/query_texts.h"
#include "driver/query_trace.h"
#include "driver/roll_name_table.h"
#include "operations/result_memory.h"
#include "web_service/ulvo_key_material.h"
#include "web_service/ulvo_texts.h"
#include "web_service_models.h"

namespace {

constexpr std::u16string_view kTrace = u" -+-+-+-> CUlvoBackchannel::";
constexpr char16_t kClientName[] = u"JivFyk";
constexpr int kControllerPort = 80;
constexpr char16_t kLibrarySuffix[] = u".DLL";

// The controller version field holds 23 characters and its zero.
constexpr std::size_t kVersionChars = 23;

// The words of the session manager and the client API's codes this backchannel tells apart.
constexpr int kLoginHttpError = 4;
constexpr int kClientCodeOk = 0;
constexpr int kClientCodeFailed = 1;
constexpr int kDestinationNotSupported = 7;

void Trace(std::u16string_view text) { TraceStep(kTrace, text); }

// A client code of the client API as a backchannel status; `onHttpError` is what an HTTP failure (4) gives.
int StatusOfClientCode(int code, int onHttpError = StatusModelNotSupported) {
  switch (code) {
    case 0: return StatusSuccess;
    case 1: return StatusModelNotSupported;
    case 2: return StatusTimeout;
    case 4: return onHttpError;
    default: return StatusFailure;
  }
}

// Adds a reason pair after those the block holds, at most five; `once` skips a pair the block holds already.
void AppendReason(PrinterStatusBlock& status, StatusReason reason, bool once) {
  const int count = std::clamp(status.reasonCount, 0, static_cast<int>(std::size(status.reasons)));
  if (once && std::any_of(status.reasons, status.reasons + count, [&](const StatusReason& held) {
        return held.category == reason.category && held.code == reason.code;
      }))
    return;
  if (count == static_cast<int>(std::size(status.reasons))) return;
  status.reasons[count] = reason;
  status.reasonCount = count + 1;
}

// A medium's media-type part: names, description and the folder and IRT flags. Returns the client code.
int FillMediaType(CMediaType& type, MediaEntry& entry) {
  int code = kClientCodeOk;
  std::uint8_t folder = 0;
  std::uint8_t irt = 0;
  type.GetFolderSupport(&folder);
  type.GetIrtSupport(&irt);
  SetFieldText(entry.mediaTypeName, ReadUlvoText([&](std::u16string& t, int* n) { return type.GetResourceId(t, n); }, code));
  SetFieldText(entry.mediaDescription,
               ReadUlvoText([&](std::u16string& t, int* n) { return type.GetShortDescription(t, n); }, code));
  entry.flags = (folder == 1 ? 0x1u : 0u) | (irt == 1 ? 0x1000u : 0u);
  return code;
}

// The medium of one feeder, or null when it has none (or memory is short).
MediaEntry* MediumOf(CFeeder& feeder, int& code) {
  CMedia* media = feeder.GetMedia();
  if (!media) return nullptr;
  MediaEntry* entry = AllocateResultElements<MediaEntry>(1);
  if (entry) {
    if (CMediaSize* size = media->GetMediaSize()) {
      const std::u16string rollSize =
          ReadUlvoText([&](std::u16string& t, int* n) { return size->GetRollSizeId(t, n); }, code);
      if (!rollSize.empty()) entry->rollId = RollNameTable::RollIdOfName(rollSize);
      size->Release();
    }
    if (CMediaType* type = media->GetMediaType()) {
      code = FillMediaType(*type, *entry);
      type->Release();
    }
  }
  media->Release();
  return entry;
}

std::int32_t FeederState(const std::u16string& state) {
  if (state == u"Loaded") return 1;
  if (state == u"Empty") return 3;
  if (state == u"Opened") return 2;
  return 0;
}

bool IsIntegratedFolder(const std::u16string& model) {
  return model == u"VORN" || model.substr(0, 8) == u"vornfold";
}

// The printer's problems as reason pairs, by its reason words.
bool PrinterReason(const std::u16string& reason, StatusReason& pair) {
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

template <class Statuses>
std::u16string StateOf(Statuses& statuses, int& code) {
  return ReadUlvoText([&](std::u16string& t, int* n) { return statuses.GetState(t, n); }, code);
}

std::u16string TextOf(CReason& reason) {
  return ReadUlvoText([&](std::u16string& t, int* n) { return reason.GetText(t, n); });
}

}  // namespace

CUlvoBackchannel::CUlvoBackchannel(const std::u16string& host, const std::u16string& moduleFolder,
                                   const UlvoPathRules& rules)
    : host_(host), moduleFolder_(WithClosingBackslash(moduleFolder)) {
  Trace(u"Initialization of CUlvoClient on the STACK");
  const HMODULE library = LoadLibraryW((moduleFolder_ + rules.clientApiStem + kLibrarySuffix).c_str());
  if (library) {
    const auto getClass = reinterpret_cast<UlvoGetClassFn>(GetProcAddress(library, "GetClass"));
    client_ = getClass ? getClass() : nullptr;
    if (client_) {
      client_->SetModule(library);
      // The web-service client asks the key provider during Initialize, on this thread.
      const UlvoKeyMaterial material = ReadUlvoKeyMaterial(moduleFolder_ + rules.keyMaterialFileName);
      const ScopedUlvoKeyMaterial current(material);
      if (client_->Initialize(moduleFolder_ + rules.webServiceClientStem, kLibrarySuffix, UlvoKeyProvider) == -1) {
        client_->Destroy();
        client_ = nullptr;
      }
    }
    if (!client_) FreeLibrary(library);
  }
  Trace(u"DONE initialization of CUlvoClient on the STACK");
}

CUlvoBackchannel::~CUlvoBackchannel() {
  CloseConnection();
  if (client_) DestroyClient();
}

void CUlvoBackchannel::DestroyClient() {
  Trace(u"Invoking CUlvoClient::Destroy()");
  const HMODULE library = client_->GetModule();
  client_->Destroy();
  client_ = nullptr;
  sessionManager_ = nullptr;
  mediaManager_ = nullptr;
  finisherManager_ = nullptr;
  informationManager_ = nullptr;
  FreeLibrary(library);
  Trace(u"Done Destroying CUlvoClient object");
}

int CUlvoBackchannel::OpenConnection(int* detectedType) {
  attemptStarted_ = 1;
  Trace(u"Opening connection");
  if (!client_) return StatusFailure;
  int login = kClientCodeFailed;
  sessionManager_ = client_->GetSessionManager();
  if (sessionManager_) {
    Trace(u"Login in");
    login = sessionManager_->Login(kClientName, host_, kControllerPort, 0, 0);
    Trace(u"Done opening ULVO connection pipe");
  }
  attemptFinished_ = 1;
  open_ = 1;
  if (login != 0) {
    Trace(u"Opening connection FAILED");
    return login == kLoginHttpError ? StatusModelNotSupported : StatusFailure;
  }
  int code = kClientCodeOk;
  if (CPrinterInformationManager* information = InformationManager()) {
    Trace(u"Acquiring controller version");
    controllerVersion_ =
        ReadUlvoText([&](std::u16string& t, int* n) { return information->GetControllerVersion(t, n); });
    Trace(u"Controller version acquired");
    Trace(u"Acquiring Printer Model");
    ReadModel(code);
    Trace(u"Printer Model acquired");
  }
  if (detectedType) *detectedType = detectedType_;
  return StatusOfClientCode(code);
}

int CUlvoBackchannel::ReadModel(int& clientCode) {
  CPrinterInformationManager* information = InformationManager();
  model_ = ReadUlvoText([&](std::u16string& t, int* n) { return information->GetPrinterModel(t, n); }, clientCode);
  detectedType_ = product_data::PrinterTypeOfWebServiceModel(model_);
  return detectedType_;
}

int CUlvoBackchannel::CloseConnection() {
  Trace(u"CloseConnection() OnGoing");
  if (attemptStarted_ && !attemptFinished_) {
    // The login still runs on the connection thread: no logout is sent.
    Trace(u"Connection attempt on going - Sending interruption signal");
    open_ = 1;
    closed_ = 1;
  }
  if (open_ && !closed_) {
    Trace(u"Close connection on going");
    if (sessionManager_) sessionManager_->Logout();
    if (client_) DestroyClient();
    closed_ = 1;
  }
  Trace(u"CloseConnection Done");
  interrupted_ = 0;
  return closed_;
}

int CUlvoBackchannel::Interrupt() {
  if (open_) {
    interrupted_ = 1;
    TraceStep(u"", u"Interrupting an OPENED ULVO pipe");
  } else {
    TraceStep(u"", u"Interrupting a NOT-YET OPENED ULVO pipe");
  }
  return interrupted_;
}

int CUlvoBackchannel::Unusable() const {
  if (interrupted_) return StatusTimeout;
  if (!open_ || !client_) return StatusFailure;
  return 0;
}

CPrinterInformationManager* CUlvoBackchannel::InformationManager() {
  if (!informationManager_ && client_) informationManager_ = client_->GetPrinterInformationManager();
  return informationManager_;
}

CMediaManager* CUlvoBackchannel::MediaManager() {
  if (!mediaManager_ && client_) mediaManager_ = client_->GetMediaManager();
  return mediaManager_;
}

CFinisherManager* CUlvoBackchannel::FinisherManager() {
  if (!finisherManager_ && client_) finisherManager_ = client_->GetFinisherManager();
  return finisherManager_;
}

int CUlvoBackchannel::IsAccountingAvailable(AccountingBlock* accounting) {
  return IsAdvancedAccountingAvailable(accounting);
}

// The web service offers no accounting question: its controllers count as offering both.
int CUlvoBackchannel::IsAdvancedAccountingAvailable(AccountingBlock* accounting) {
  if (const int refused = Unusable()) return refused;
  Trace(u"Acquiring advanced accounting availability");
  if (!InformationManager()) return StatusFailure;
  accounting->accountingAvailable = 1;
  accounting->advancedAccounting = 1;
  Trace(u"Advanced accounting availability acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::IsStampAvailable(std::int32_t* stampAvailable) {
  *stampAvailable = 0;
  if (const int refused = Unusable()) return refused;
  Trace(u"Acquiring Stamp status");
  if (CPrinterInformationManager* information = InformationManager()) {
    int available = 0;
    information->IsCustomStampAvailable(&available);
    if (available == 1) *stampAvailable = 1;
  }
  Trace(u"Stamp status acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::GetParkboxStatus(ParkboxBlock* parkbox) {
  if (const int refused = Unusable()) return refused;
  Trace(u"Acquiring Parkbox status");
  CPrinterInformationManager* information = InformationManager();
  if (!information) return StatusFailure;
  int destination = 2;
  if (information->GetJobDestination(&destination) == kDestinationNotSupported) {
    parkbox->parkboxWebDestination = 3;
  } else {
    parkbox->parkboxWebDestination = destination == 0 ? 1 : destination == 1 ? 0 : 2;
  }
  Trace(u"Inbox status acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::GetPrinterInformation(PrinterInfoBlock* information) {
  if (const int refused = Unusable()) return refused;
  CPrinterInformationManager* manager = InformationManager();
  if (!manager) return StatusFailure;
  Trace(u"Acquiring controller version");
  const std::u16string version =
      ReadUlvoText([&](std::u16string& t, int* n) { return manager->GetControllerVersion(t, n); });
  if (!version.empty()) {
    controllerVersion_ = version;
    SetFieldText(information->controllerVersion, version.substr(0, kVersionChars));
  }
  Trace(u"controller version acquired");
  Trace(u"Acquiring Printer Model");
  int code = kClientCodeOk;
  information->typeCode = ReadModel(code);
  Trace(u"Printer Model acquired");
  Trace(u"Acquiring printer margins");
  int margin = 0;
  if (manager->GetPrinterMargin(&margin) == 0) information->margin = margin / 1000;
  Trace(u"Printer margins acquired");
  return StatusSuccess;
}

int CUlvoBackchannel::GetFeedersConfiguration(O_CFeedConfig* feeders) {
  if (const int refused = Unusable()) return refused;
  int code = kClientCodeFailed;
  CMediaManager* media = MediaManager();
  CFeederList* list = media ? media->GetFeederList() : nullptr;
  if (!list) return StatusOfClientCode(code, StatusTimeout);
  const int count = list->GetCount();
  FeederEntry* entries = count > 0 ? AllocateResultElements<FeederEntry>(static_cast<std::size_t>(count)) : nullptr;
  // The count goes out only with its array, so that no reader sees a count without entries.
  if (count > 0 && !entries) {
    feeders->feederTotal = 0;
    feeders->feederEntries.set(nullptr);
    list->Release();
    return StatusFailure;
  }
  for (int i = 1; i <= count; ++i) {
    CFeeder* feeder = list->GetItem(i);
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
  if (const int refused = Unusable()) return refused;
  int code = kClientCodeOk;
  CMediaManager* media = MediaManager();
  CMediaTypeList* list = media ? media->GetMediaTypeList() : nullptr;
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
        code = FillMediaType(*type, entries[i - 1]);
        type->Release();
      }
    }
  }
  list->Release();
  mediaTypes->count = count;
  mediaTypes->entries.set(entries);
  return StatusOfClientCode(code);
}

int CUlvoBackchannel::GetRollSizeList(RollSizeEntryList* rollSizes) {
  if (const int refused = Unusable()) return refused;
  int code = kClientCodeOk;
  CMediaManager* media = MediaManager();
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
      const std::u16string name =
          ReadUlvoText([&](std::u16string& t, int* n) { return size->GetResourceId(t, n); }, code);
      SetFieldText(entry.rollSizeName, name);
      SetFieldText(entry.rollSizeDescription,
                   ReadUlvoText([&](std::u16string& t, int* n) { return size->GetShortDescription(t, n); }, code));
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
  int code = kClientCodeFailed;
  CFinisherManager* manager = FinisherManager();
  CFinisherList* list = manager ? manager->GetFinisherList() : nullptr;
  if (!list) return code;
  const int count = list->GetCount();
  for (int i = 1; i <= count; ++i) {
    CFinisher* folder = list->GetItem(i);
    if (!folder) continue;
    if (ReadUlvoText([&](std::u16string& t, int* n) { return folder->GetType(t, n); }, code) == u"Folder") {
      if (finisher) {
        std::int32_t* words = finisher->words;
        if (IsIntegratedFolder(ReadUlvoText([&](std::u16string& t, int* n) { return folder->GetModel(t, n); }, code))) {
          const auto flag = [](int (CFinisher::*get)(std::uint8_t*), CFinisher& of) {
            std::uint8_t value = 0;
            (of.*get)(&value);
            return value == 1 ? 1 : 0;
          };
          words[4] = 1;
          words[5] = 2;
          words[8] = flag(&CFinisher::GetFoldProgramSupport, *folder);
          words[9] = flag(&CFinisher::GetCrossFoldSupport, *folder);
          words[3] = flag(&CFinisher::GetReinforcementStripSupport, *folder);
          words[10] = flag(&CFinisher::GetFoldPackageWidthFlag, *folder);
          words[11] = flag(&CFinisher::GetFoldPackageHeightFlag, *folder);
        } else {
          words[4] = 0;
        }
      }
      if (CFinisherStatuses* statuses = manager->GetFinisherStatuses(folder)) {
        if (StateOf(*statuses, code) == u"Stopped" && status) {
          const int reasons = statuses->GetReasonCount();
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
  if (const int refused = Unusable()) return refused;
  return StatusOfClientCode(RunFinisherRule(finisher, nullptr));
}

int CUlvoBackchannel::GetPrinterStatus(PrinterStatusBlock* status) {
  if (const int refused = Unusable()) return refused;
  int code = kClientCodeFailed;
  if (CPrinterInformationManager* information = InformationManager()) {
    CPrinterStatuses* printer = information->GetPrinterStatuses();
    CQueueStatuses* queue = information->GetQueueStatuses();
    const std::u16string printerState = printer ? StateOf(*printer, code) : u"";
    const std::u16string queueState = queue ? StateOf(*queue, code) : u"";
    if (!printerState.empty() && !queueState.empty()) {
      const bool ready = printerState == u"Idle" || printerState == u"Busy";
      const bool held = queueState == u"Suspended" || queueState == u"Stopped";
      status->state = ready && held ? 3 : 2;
      if (printerState == u"Stopped") {
        status->reasonCount = 0;
        const int reasons = printer->GetReasonCount();
        for (int r = 1; r <= reasons; ++r) {
          CReason* reason = printer->GetReason(r);
          if (!reason) continue;
          StatusReason pair{};
          if (PrinterReason(TextOf(*reason), pair)) AppendReason(*status, pair, false);
          reason->Release();
        }
      }
    }
    if (printer) printer->Release();
    if (queue) queue->Release();
    if (CInk* ink = information->GetInk()) {
      status->inkBlack = ink->GetBlack();
      status->inkCyan = ink->GetCyan();
      status->inkMagenta = ink->GetMagenta();
      status->inkYellow = ink->GetYellow();
      ink->Release();
    }
  }
  RunFinisherRule(nullptr, status);
  return StatusOfClientCode(code);
}
