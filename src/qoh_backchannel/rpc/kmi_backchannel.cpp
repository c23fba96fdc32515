#include "rpc/kmi_backchannel.h"

#include <algorithm>
#include <new>

#include "base/trace.h"
#include "rpc/controller_version.h"
#include "rpc/helper_question.h"

namespace {

constexpr char16_t kAccountingVersion[] = u"8.6.1.0";

void Trace(const char16_t* text) { OutputDebugStringW(text); }

template <std::size_t N>
void CopyAnswerField(char16_t (&field)[N], const std::u16string& text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, field);
  field[length] = u'\0';
}

}  // namespace

CKmiBackchannel::CKmiBackchannel(const std::u16string& host, const std::u16string& libraryPath,
                                 const KmiPathRules& rules)
    : rules_(rules), pipe_(new (std::nothrow) CKmiPipe(host, libraryPath, rules)), host_(host) {}

CKmiBackchannel::~CKmiBackchannel() { CloseConnection(); }

int CKmiBackchannel::OpenConnection(int* detectedType) {
  if (!pipe_) return StatusFailure;
  if (interrupted_) return StatusTimeout;
  attemptStarted_ = 1;
  if (pipe_->Open()) {
    connected_ = 1;
    controllerVersion_ = pipe_->GetControllerVersion();
  }
  attemptFinished_ = 1;
  if (IsOneOf(pipe_->PrinterType(), rules_.refusedPrinterTypes)) return StatusModelNotSupported;
  if (detectedType) *detectedType = pipe_->PrinterType();
  return pipe_->Status();
}

int CKmiBackchannel::CloseConnection() {
  Trace(u" -+-+-+-> CKmiBackchannel::CloseConnection OnGoing\n");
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
  interrupted_ = 0;
  return closed_;
}

int CKmiBackchannel::Interrupt() {
  interrupted_ = 1;
  return pipe_ ? pipe_->Interrupt() : StatusFailure;
}

template <class Acquire, class Convert>
int CKmiBackchannel::Ask(Acquire acquire, Convert convert) {
  if (!pipe_) return StatusFailure;
  if (interrupted_) return StatusTimeout;
  if (acquire()) convert();
  return pipe_->Status();
}

int CKmiBackchannel::GetFeedersConfiguration(O_CFeedConfig* feeders) {
  return Ask([&] { return pipe_->AcquireFeedersConfiguration(); },
             [&] { pipe_->GetFeedersConfiguration(*feeders); });
}

int CKmiBackchannel::GetFinisherStatus(FinisherBlock* finisher) {
  return Ask([&] { return pipe_->AcquireFinisherDevices(); }, [&] { pipe_->GetFinisherStatus(*finisher); });
}

int CKmiBackchannel::GetPrinterStatus(PrinterStatusBlock* status) {
  return Ask([&] { return pipe_->AcquireDeviceStates(); }, [&] { pipe_->GetPrinterStatus(*status); });
}

int CKmiBackchannel::GetPrinterInformation(PrinterInfoBlock* information) {
  return Ask([&] { return pipe_->AcquireJobDefinitionValue(1); },
             [&] { pipe_->GetPrinterInformation(*information); });
}

int CKmiBackchannel::GetParkboxStatus(ParkboxBlock* parkbox) {
  return Ask([&] { return pipe_->AcquireJobDestination(1); }, [&] { pipe_->GetParkboxStatus(*parkbox); });
}

bool CKmiBackchannel::AccountingTest() const {
  return pipe_ && connected_ && !closed_ && pipe_->IsAccountingSettingOn() &&
         VersionAtLeast(controllerVersion_, kAccountingVersion);
}

int CKmiBackchannel::IsAccountingAvailable(AccountingBlock* accounting) {
  // The setting keeps its last value when it cannot be read; the test decides either way.
  return Ask([&] {
               pipe_->AcquireAccountingSetting(1);
               return 1;
             },
             [&] {
               if (AccountingTest()) {
                 accounting->accountingAvailable = 1;
               } else {
                 accounting->accountingAvailable = 0;
                 accounting->advancedAccounting = 0;
               }
             });
}

int CKmiBackchannel::IsAdvancedAccountingAvailable(AccountingBlock* accounting) {
  if (!pipe_) return StatusFailure;
  if (interrupted_) return StatusTimeout;
  if (accounting->accountingAvailable == 0) {
    accounting->advancedAccounting = 0;
    return StatusSuccess;
  }
  int result = StatusTimeout;
  if (connected_ && !interrupted_) {
    const HelperAnswer answer = AskHelper(helperPath_, host_, interruptionEventName_);
    result = answer.result;
    if (answer.advancedAccounting) {
      advancedAccounting_ = *answer.advancedAccounting;
      secondAnswerField_ = answer.secondField;
      thirdAnswerField_ = answer.thirdField;
    }
  }
  accounting->advancedAccounting = advancedAccounting_;
  CopyAnswerField(accounting->accountingAnswer2, secondAnswerField_);
  CopyAnswerField(accounting->accountingAnswer3, thirdAnswerField_);
  return result;
}

int CKmiBackchannel::QueryAll(BackchannelConnectionOut* out) {
  if (!pipe_) return StatusFailure;
  if (interrupted_) return StatusTimeout;
  GetFeedersConfiguration(&out->feeders);
  GetFinisherStatus(&out->finisherStatus);
  IsAccountingAvailable(&out->accounting);
  IsAdvancedAccountingAvailable(&out->accounting);
  GetPrinterInformation(&out->printerInfo);
  GetParkboxStatus(&out->parkbox);
  IsStampAvailable(&out->stampAvailable);
  GetPrinterStatus(&out->printerStatus);
  return pipe_->Status();
}
