// The pipe's core: loading, connection, session, recovery, interruption, controller identity and the support
// test.

#include "rpc/kmi_pipe.h"

#include <algorithm>
#include <array>

#include "base/sync.h"
#include "base/trace.h"
#include "rpc/busy_pause.h"
#include "rpc/kmi_results.h"
#include "rpc_controller_models.h"

namespace {

constexpr char16_t kClientType[11] = u"FYK DRIVER";
constexpr std::int32_t kControllerDevice = 800;
constexpr std::int32_t kSecondIdentityDevice = 803;
constexpr std::int32_t kVersionAttribute = 20822;
constexpr std::int32_t kModelAttribute = 20821;
constexpr std::size_t kTextBufferChars = 129;  // 258 bytes lent to the library
// One character short of the buffer, so TextOf keeps at most 128 characters even when the library
// fills all 129 without a terminator.
constexpr std::size_t kKeptTextChars = 128;
constexpr int kAttemptsBeforeRefusal = 5;  // the counter value whose busy answer ends the retries

void Trace(const char16_t* text) { OutputDebugStringW(text); }

// The part of a version text between the `index`-th "." and the next one (the whole text before the first);
// empty when the text has fewer dots.
std::u16string VersionPart(const std::u16string& version, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = version.find(u'.', start);
    if (start == std::u16string::npos) return {};
    ++start;
  }
  const std::size_t end = version.find(u'.', start);
  if (end == std::u16string::npos) return {};
  return version.substr(start, end - start);
}

std::u16string TextOf(const std::array<char16_t, kTextBufferChars>& buffer) {
  const auto end = std::find(buffer.begin(), buffer.begin() + kKeptTextChars, u'\0');
  return std::u16string(buffer.begin(), end);
}

}  // namespace

CKmiPipe::CKmiPipe(const std::u16string& host, const std::u16string& libraryPath, const KmiPathRules& rules)
    : rules_(rules), host_(host), libraryPath_(libraryPath) {
  // Manual reset and unset at first: once Interrupt sets it, nothing in this file resets it, so
  // every later busy pause returns at once.
  interruption_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetPath(libraryPath_);
  // The library is loaded only here; Open just reports a failed load with status 2.
  libraryLoaded_ = Load() == 1;
  if (!libraryLoaded_) StepTrace(u"Could not load Kmi Dll\n");
}

void CKmiPipe::StepTrace(const char16_t* text) const {
  if (!rules_.quietPipe) Trace(text);
}

CKmiPipe::~CKmiPipe() {
  if (interruption_) CloseHandle(interruption_);
}

int CKmiPipe::Open() {
  if (!libraryLoaded_) {
    status_ = 2;
    return 0;
  }
  // Each failing step after initialisation goes through Disconnect, which logs out and disconnects
  // only what is open and always calls KmiExit, undoing a partial open in reverse order.
  try {
    const int initialised = KmiInit();
    if (initialised != kKmiSuccess && initialised != kKmiAlreadyInitialised) {
      status_ = 6;
      return 0;
    }
    Connect();
    if (!connected_) {
      Disconnect();
      return 0;
    }
    StepTrace(u"Successful Connection\n");
    if (!CreateSession() || !IsKmiSupported()) {
      Disconnect();
      return 0;
    }
    return 1;
  } catch (...) {
    Disconnect();
    status_ = 6;
    return 0;
  }
}

bool CKmiPipe::PauseBeforeBusyRetry() {
  // The counter is shared by connection and login attempts and is not reset in this file, so five
  // calls in total end the retries; e.g. a connection on call 1 followed by busy logins on calls 2
  // to 5 stops with status 3.
  if (attemptCounter_ >= kAttemptsBeforeRefusal) {
    status_ = 3;
    return false;
  }
  // Without the event the retry follows at once; with it, setting the event cuts the pause short.
  if (interruption_) WaitForSingleObject(interruption_, NextBusyPauseMs());
  return true;
}

int CKmiPipe::Connect() {
  for (;;) {
    connected_ = false;
    if (interrupted_) return 0;
    const int result = KmiConnect(&connectionId_, host_.c_str(), kClientType, 0);
    ++attemptCounter_;
    if (result == kKmiSuccess) {
      connected_ = true;
      return 1;
    }
    if (result != kKmiBusy) {
      // Only busy answers loop; any other failure stops at once with its mapped status.
      status_ = result == kKmiNoProtocol ? 10 : result == kKmiBadAddress ? 0 : 2;
      return 0;
    }
    if (!PauseBeforeBusyRetry()) return 0;
  }
}

int CKmiPipe::CreateSession() {
  for (;;) {
    if (interrupted_) {
      sessionOpen_ = false;
      return 0;
    }
    StepTrace(u"Create session\n");
    const int result = KmiLogin(&sessionId_, connectionId_, u"Anonymous", u"");
    ++attemptCounter_;
    if (result == kKmiSuccess) {
      sessionOpen_ = true;
      return 1;
    }
    // An unreachable answer clears connected_, so Disconnect then skips KmiDisconnect.
    if (result == kKmiUnreachable) connected_ = false;
    if (result != kKmiBusy) {
      status_ = 6;
      return 0;
    }
    if (!PauseBeforeBusyRetry()) {
      sessionOpen_ = false;
      return 0;
    }
  }
}

void CKmiPipe::CloseSession() {
  Trace(u"Close session\n");
  KmiLogout(static_cast<KmiSession>(sessionId_));
  sessionOpen_ = false;
}

void CKmiPipe::CloseConnection() {
  StepTrace(u"Close Connection\n");
  KmiDisconnect(connectionId_);
  connected_ = false;
}

void CKmiPipe::Disconnect() {
  // Logout comes before disconnect and the library exit comes last; feeds_ is cleared so that no
  // feed list outlives the connection.
  if (sessionOpen_) CloseSession();
  if (connected_) CloseConnection();
  StepTrace(u"Exit Kmi Library\n");
  KmiExit();
  feeds_.clear();
}

int CKmiPipe::Interrupt() {
  if (interruption_) SetEvent(interruption_);
  // Only an opened pipe is marked interrupted with status 7. Before that the event is still set,
  // which breaks a pending busy pause, but interrupted_ is left as it is.
  if (connected_) {
    status_ = 7;
    interrupted_ = 1;
    StepTrace(u"Interrupting an OPENED KMI pipe\n");
    return 1;
  }
  Trace(u"Interrupting a NOT-YET OPENED KMI pipe\n");
  return interrupted_;
}

int CKmiPipe::WithOneRetry(int callNumber, RetryTrace trace, const std::function<int()>& request) {
  const int result = request();
  // Only call number 1 may recover, and only from a lost session or an unreachable controller. A
  // lost session logs in again; an unreachable one closes both and reconnects. The request then
  // runs once more, and a failed recovery returns the first error.
  if (callNumber != 1 || (result != kKmiLostSession && result != kKmiUnreachable)) return result;
  const bool traced = trace == RetryTrace::always || (trace == RetryTrace::unlessQuiet && !rules_.quietPipe);
  if (result == kKmiLostSession) {
    if (traced) Trace(u"Re-try to create session\n");
    CloseSession();
    if (!CreateSession()) return result;
  } else {
    if (traced) Trace(u"Re-try to create connection\n");
    CloseSession();
    CloseConnection();
    if (!Connect() || !CreateSession()) return result;
  }
  return request();
}

int CKmiPipe::IsKmiSupported() {
  Trace(u"Enter IsKmiSupported\n");
  try {
    if (!identityAcquired_) {
      // identityAcquired_ is set even when the read fails, so identity is read once per pipe; a
      // failed read leaves the model empty and the type 0.
      AcquireControllerIdentity(1);
      const auto models = product_data::RpcControllerModels();
      if (model_ == models[product_data::kSplitModelRow].modelText) AcquireSecondIdentity(1);
      DeterminePrinterType();
    }
    // Type 16 skips the version test altogether.
    if (printerType_ == 16) return 1;
    const std::u16string major = VersionPart(controllerVersion_, 0);
    const bool refused = controllerVersion_.empty() || controllerVersion_ == u"Unknown" || major == u"1" ||
                         major == u"2" || major == u"3";
    const std::u16string minor = VersionPart(controllerVersion_, 1);
    if (refused || (major == u"4" && (minor == u"1" || minor == u"2" || minor == u"3" || minor == u"4"))) {
      status_ = 2;
      return 0;
    }
    return 1;
  } catch (...) {
    Trace(u"IsKmiSupported failed\n");
    status_ = 2;
    return 0;
  }
}

int CKmiPipe::AcquireControllerIdentity(int callNumber) {
  identityAcquired_ = true;
  return AcquireIdentity(callNumber, kControllerDevice, controllerVersion_, model_);
}

int CKmiPipe::AcquireSecondIdentity(int callNumber) {
  return AcquireIdentity(callNumber, kSecondIdentityDevice, secondVersion_, secondModel_);
}

int CKmiPipe::AcquireIdentity(int callNumber, std::int32_t deviceType, std::u16string& version,
                              std::u16string& model) {
  std::int32_t count = 1, device = -1;
  const int typeResult = KmiGetDeviceTypeInfo(static_cast<KmiSession>(sessionId_), deviceType, &count, &device);
  // count goes in asking for one device; finding fewer than one counts as failure.
  if (typeResult != kKmiSuccess || count < 1) {
    if (deviceType == kControllerDevice) StepTrace(u"Acquire controller version failed\n");
    return 0;
  }
  std::array<char16_t, kTextBufferChars> versionText{}, modelText{};
  std::int32_t statuses[2] = {-1, -1};
  const int result = WithOneRetry(callNumber, RetryTrace::unlessQuiet, [&] {
    // The buffers are cleared inside the request so a retried read does not keep text from the
    // first attempt.
    versionText.fill(u'\0');
    modelText.fill(u'\0');
    const std::int32_t ids[2] = {kVersionAttribute, kModelAttribute};
    void* const values[2] = {versionText.data(), modelText.data()};
    return KmiGetDeviceInfo(static_cast<KmiSession>(sessionId_), device, 2, ids, values, statuses);
  });
  // A failed read sets the version to "Unknown", which IsKmiSupported refuses.
  if (!KmiSucceeded(result)) {
    version = u"Unknown";
    model.clear();
    return 0;
  }
  // An attribute whose status is not 0 leaves its text as it was before this call.
  if (statuses[0] == 0) version = TextOf(versionText);
  if (statuses[1] == 0) model = TextOf(modelText);
  return 1;
}

void CKmiPipe::DeterminePrinterType() {
  if (model_.empty()) {
    printerType_ = 0;
    return;
  }
  const auto models = product_data::RpcControllerModels();
  const auto row = std::find_if(models.begin(), models.end(), [&](const auto& m) { return model_ == m.modelText; });
  printerType_ = row != models.end() ? row->printerType : 0;
  // With no match, row is end and the difference is the table size, which no row index equals, so
  // the split check is skipped.
  if (row - models.begin() == static_cast<std::ptrdiff_t>(product_data::kSplitModelRow)) {
    const std::u16string marker =
        std::u16string(models[product_data::kSplitMarkerRow].modelText).substr(0, product_data::kSplitMarkerLength);
    // The split row's type gives way to the variant row's when the second identity's model
    // contains the marker row's leading characters.
    if (secondModel_.find(marker) != std::u16string::npos) {
      printerType_ = models[product_data::kSplitVariantRow].printerType;
    }
  }
  // Set on every determination, so any type other than 18 clears it.
  tripleCodedMedia_ = printerType_ == 18;
}
