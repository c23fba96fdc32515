/*
 * Loads the controller client API from the module folder and initializes it with the key material
 * made current on this thread. Open logs in and reads the controller version and model; Close logs
 * out and destroys the client. Atomic flags let Close, Interrupt and Unusable run beside an Open
 * on another thread, and each manager is cached from first use until the client goes.
 */
#include "web_service/ulvo_connection.h"

#include "backchannel_records.h"
#include "base/modules.h"
#include "driver/query_texts.h"
#include "driver/query_trace.h"
#include "web_service/ulvo_key_material.h"
#include "web_service/ulvo_reading.h"
#include "web_service_models.h"

namespace {

constexpr char16_t kClientName[] = u"JivFyk";
constexpr int kControllerPort = 80;
constexpr char16_t kLibrarySuffix[] = u".DLL";
constexpr int kLoginHttpError = 4;
constexpr int kClientCodeOk = 0;
constexpr int kClientCodeFailed = 1;

}  // namespace

UlvoConnection::UlvoConnection(const std::u16string& host, const std::u16string& moduleFolder,
                               const UlvoPathRules& rules)
    : host_(host), moduleFolder_(WithClosingBackslash(moduleFolder)) {
  TraceUlvo(u"Initialization of CUlvoClient on the STACK");
  // The file is the module folder, the rules' stem and ".DLL"; if it cannot be loaded, client_
  // stays null and Open fails.
  const HMODULE library = LoadLibraryW((moduleFolder_ + rules.clientApiStem + kLibrarySuffix).c_str());
  if (library) {
    const auto getClass = reinterpret_cast<UlvoGetClassFn>(GetProcAddress(library, "GetClass"));
    client_ = getClass ? getClass() : nullptr;
    if (client_) {
      client_->SetModule(library);
      // The web-service client asks the key provider during Initialize, on this thread.
      const UlvoKeyMaterial material = ReadUlvoKeyMaterial(moduleFolder_ + rules.keyMaterialFileName);
      // The material is current only for this scope, which covers Initialize, and is wiped when
      // the local is destroyed.
      const ScopedUlvoKeyMaterial current(material);
      if (client_->Initialize(moduleFolder_ + rules.webServiceClientStem, kLibrarySuffix, UlvoKeyProvider) == -1) {
        client_->Destroy();
        client_ = nullptr;
      }
    }
    // Either no class export or a failed Initialize: the library is released here, because no
    // client is left to free it later.
    if (!client_) FreeLibrary(library);
  }
  TraceUlvo(u"DONE initialization of CUlvoClient on the STACK");
}

UlvoConnection::~UlvoConnection() {
  Close();
  if (client_) DestroyClient();
}

void UlvoConnection::DestroyClient() {
  TraceUlvo(u"Invoking CUlvoClient::Destroy()");
  // The handle is taken before Destroy, and the library is freed last, because the client object
  // comes from that library.
  const HMODULE library = client_->GetModule();
  client_->Destroy();
  client_ = nullptr;
  sessionManager_ = nullptr;
  mediaManager_ = nullptr;
  finisherManager_ = nullptr;
  informationManager_ = nullptr;
  FreeLibrary(library);
  TraceUlvo(u"Done Destroying CUlvoClient object");
}

int UlvoConnection::Open(int* detectedType) {
  // Set before anything else so that a Close from another thread sees an attempt in progress and
  // skips the logout.
  attemptStarted_ = 1;
  TraceUlvo(u"Opening connection");
  if (!client_) return StatusFailure;
  int login = kClientCodeFailed;
  sessionManager_ = client_->GetSessionManager();
  if (sessionManager_) {
    TraceUlvo(u"Login in");
    login = sessionManager_->Login(kClientName, host_, kControllerPort, 0, 0);
    TraceUlvo(u"Done opening ULVO connection pipe");
  }
  // Marked finished and open whatever the login gave, so a later Close logs out and destroys the
  // client.
  attemptFinished_ = 1;
  open_ = 1;
  if (login != 0) {
    TraceUlvo(u"Opening connection FAILED");
    // Login code 4 (an HTTP error) maps to model-not-supported; any other nonzero code is a plain
    // failure.
    return login == kLoginHttpError ? StatusModelNotSupported : StatusFailure;
  }
  int code = kClientCodeOk;
  if (CPrinterInformationManager* information = InformationManager()) {
    TraceUlvo(u"Acquiring controller version");
    controllerVersion_ =
        ReadUlvoText([&](std::u16string& t, int* n) { return information->GetControllerVersion(t, n); });
    TraceUlvo(u"Controller version acquired");
    TraceUlvo(u"Acquiring Printer Model");
    ReadModel(code);
    TraceUlvo(u"Printer Model acquired");
  }
  if (detectedType) *detectedType = detectedType_;
  return StatusOfClientCode(code);
}

int UlvoConnection::ReadModel(int& clientCode) {
  CPrinterInformationManager* information = InformationManager();
  model_ = ReadUlvoText([&](std::u16string& t, int* n) { return information->GetPrinterModel(t, n); }, clientCode);
  detectedType_ = product_data::PrinterTypeOfWebServiceModel(model_);
  return detectedType_;
}

int UlvoConnection::Close() {
  TraceUlvo(u"CloseConnection() OnGoing");
  if (attemptStarted_ && !attemptFinished_) {
    // The login still runs on the connection thread: no logout is sent.
    TraceUlvo(u"Connection attempt on going - Sending interruption signal");
    // Setting both flags makes the next block skip, so no logout or destroy happens while the
    // login runs; the destructor destroys the client afterwards.
    open_ = 1;
    closed_ = 1;
  }
  if (open_ && !closed_) {
    TraceUlvo(u"Close connection on going");
    if (sessionManager_) sessionManager_->Logout();
    if (client_) DestroyClient();
    closed_ = 1;
  }
  TraceUlvo(u"CloseConnection Done");
  interrupted_ = 0;
  return closed_;
}

int UlvoConnection::Interrupt() {
  // Until Open has set open_, an interruption is only traced and not stored, so Unusable does not
  // report it.
  if (open_) {
    interrupted_ = 1;
    TraceStep(u"", u"Interrupting an OPENED ULVO pipe");
  } else {
    TraceStep(u"", u"Interrupting a NOT-YET OPENED ULVO pipe");
  }
  return interrupted_;
}

int UlvoConnection::Unusable() const {
  // The interruption is checked first, so an interrupted connection reports a timeout even when
  // the client is gone.
  if (interrupted_) return StatusTimeout;
  if (!open_ || !client_) return StatusFailure;
  return 0;
}

CPrinterInformationManager* UlvoConnection::InformationManager() {
  // Asked of the client once and cached; null while there is no client.
  if (!informationManager_ && client_) informationManager_ = client_->GetPrinterInformationManager();
  return informationManager_;
}

CMediaManager* UlvoConnection::MediaManager() {
  if (!mediaManager_ && client_) mediaManager_ = client_->GetMediaManager();
  return mediaManager_;
}

CFinisherManager* UlvoConnection::FinisherManager() {
  if (!finisherManager_ && client_) finisherManager_ = client_->GetFinisherManager();
  return finisherManager_;
}
