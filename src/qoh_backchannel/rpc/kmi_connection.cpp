/*
 * Drives one pipe through a connection's life. The constructor creates the pipe, and a failed
 * allocation leaves it null so that every call answers failure. Open records the attempt and the
 * controller version; Close disconnects only a pipe that connected and is not closed yet;
 * Interrupt flags the connection and passes the interruption to the pipe. The attempt, connection
 * and interruption flags are atomics, read by Close and Interrupt while Open may still be inside
 * the pipe.
 */
#include "rpc/kmi_connection.h"

#include <new>

#include "base/trace.h"
#include "rpc/controller_version.h"

namespace {

constexpr char16_t kAccountingVersion[] = u"8.6.1.0";

void Trace(const char16_t* text) { OutputDebugStringW(text); }

}  // namespace

KmiConnection::KmiConnection(const std::u16string& host, const std::u16string& libraryPath,
                             const KmiPathRules& rules)
    : rules_(rules), pipe_(new (std::nothrow) CKmiPipe(host, libraryPath, rules)) {}

KmiConnection::~KmiConnection() { Close(); }

int KmiConnection::Open(int* detectedType) {
  if (!pipe_) return StatusFailure;
  if (interrupted_) return StatusTimeout;
  attemptStarted_ = 1;
  if (pipe_->Open()) {
    connected_ = 1;
    controllerVersion_ = pipe_->GetControllerVersion();
  }
  attemptFinished_ = 1;
  // The refusal check runs even when the pipe did not open, on whatever type it holds then, and it
  // leaves *detectedType untouched.
  if (IsOneOf(pipe_->PrinterType(), rules_.refusedPrinterTypes)) return StatusModelNotSupported;
  if (detectedType) *detectedType = pipe_->PrinterType();
  return pipe_->Status();
}

int KmiConnection::Close() {
  Trace(u" -+-+-+-> CKmiBackchannel::CloseConnection OnGoing\n");
  // An attempt still inside the pipe is marked connected and closed, so the disconnect step below
  // is skipped for it.
  if (attemptStarted_ && !attemptFinished_) {
    Trace(u" -+-+-+-> CKmiBackchannel::Connection attempt on going - Sending interruption signal\n");
    connected_ = 1;
    closed_ = 1;
  }
  if (connected_ && !closed_) {
    Trace(u" -+-+-+-> CKmiBackchannel::calling CKmiPipe->Disconnect [Previous connection successful]\n");
    if (pipe_) pipe_->Disconnect();
    closed_ = 1;
  }
  Trace(u" -+-+-+-> CKmiBackchannel::CloseConnection Done\n");
  // Clearing the flag lets the same connection open again after an interrupted run; closed_ stays
  // set, so a second Close disconnects nothing.
  interrupted_ = 0;
  return closed_;
}

int KmiConnection::Interrupt() {
  interrupted_ = 1;
  return pipe_ ? pipe_->Interrupt() : StatusFailure;
}

bool KmiConnection::AccountingTest() const {
  return pipe_ && connected_ && !closed_ && pipe_->IsAccountingSettingOn() &&
         VersionAtLeast(controllerVersion_, kAccountingVersion);
}
