/*
 * Answers each backchannel question by passing two steps to the connection's Ask: a pipe
 * acquisition, then a conversion that fills one block of the caller's record. The accounting
 * answers come in two steps. IsAccountingAvailable sets the basic flag from the connection's
 * accounting test. IsAdvancedAccountingAvailable reads that flag before asking the helper program,
 * and it keeps the helper's last usable answer in members for reuse when a later answer carries
 * none. QueryAll runs every question in a fixed order into one record.
 */
#include "rpc/kmi_backchannel.h"

#include <algorithm>

#include "rpc/helper_question.h"

namespace {

// Copies at most N-1 characters and always writes the terminator, so a longer text is cut; e.g.
// with N=4 a six-character text keeps its first three characters and a zero.
template <std::size_t N>
void CopyAnswerField(char16_t (&field)[N], const std::u16string& text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, field);
  field[length] = u'\0';
}

}  // namespace

CKmiBackchannel::CKmiBackchannel(const std::u16string& host, const std::u16string& libraryPath,
                                 const KmiPathRules& rules)
    : connection_(host, libraryPath, rules), host_(host) {}

int CKmiBackchannel::GetFeedersConfiguration(O_CFeedConfig* feeders) {
  // The acquisition's result decides whether the conversion runs, and the answer is the pipe's
  // status either way, so a failed acquisition leaves *feeders as it was.
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireFeedersConfiguration(); },
                         [&](CKmiPipe& pipe) { pipe.GetFeedersConfiguration(*feeders); });
}

int CKmiBackchannel::GetFinisherStatus(FinisherBlock* finisher) {
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireFinisherDevices(); },
                         [&](CKmiPipe& pipe) { pipe.GetFinisherStatus(*finisher); });
}

int CKmiBackchannel::GetPrinterStatus(PrinterStatusBlock* status) {
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireDeviceStates(); },
                         [&](CKmiPipe& pipe) { pipe.GetPrinterStatus(*status); });
}

int CKmiBackchannel::GetPrinterInformation(PrinterInfoBlock* information) {
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireJobDefinitionValue(1); },
                         [&](CKmiPipe& pipe) { pipe.GetPrinterInformation(*information); });
}

int CKmiBackchannel::GetParkboxStatus(ParkboxBlock* parkbox) {
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireJobDestination(1); },
                         [&](CKmiPipe& pipe) { pipe.GetParkboxStatus(*parkbox); });
}

int CKmiBackchannel::IsAccountingAvailable(AccountingBlock* accounting) {
  // The setting keeps its last value when it cannot be read; the test decides either way.
  return connection_.Ask(
      [](CKmiPipe& pipe) {
        // Returning 1 whatever the acquisition gave is what makes the conversion below run even
        // when the read failed.
        pipe.AcquireAccountingSetting(1);
        return 1;
      },
      [&](CKmiPipe&) {
        // A failed test also clears advancedAccounting; a later IsAdvancedAccountingAvailable then
        // sees accountingAvailable 0 and answers without the helper. A passing test leaves
        // advancedAccounting as it was.
        if (connection_.AccountingTest()) {
          accounting->accountingAvailable = 1;
        } else {
          accounting->accountingAvailable = 0;
          accounting->advancedAccounting = 0;
        }
      });
}

int CKmiBackchannel::IsAdvancedAccountingAvailable(AccountingBlock* accounting) {
  // These checks give the same answers as Ask: failure without a pipe and timeout once
  // interrupted.
  if (!connection_.HasPipe()) return StatusFailure;
  if (connection_.Interrupted()) return StatusTimeout;
  if (accounting->accountingAvailable == 0) {
    accounting->advancedAccounting = 0;
    return StatusSuccess;
  }
  // The result stays StatusTimeout when the connection never came up or an interruption arrived
  // after the check above; the block is still filled from the kept fields below.
  int result = StatusTimeout;
  if (connection_.Connected() && !connection_.Interrupted()) {
    const HelperAnswer answer = AskHelper(helperPath_, host_, interruptionEventName_);
    result = answer.result;
    // Only an answer that carries an advanced-accounting value replaces the kept fields, which
    // start as 2 and two empty texts before any such answer.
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
  if (!connection_.HasPipe()) return StatusFailure;
  if (connection_.Interrupted()) return StatusTimeout;
  // The single answers are discarded. Accounting must come before advanced accounting, which reads
  // the accountingAvailable it writes. An interruption part way makes each later question answer
  // timeout without touching its block, and the returned status is the pipe's after the last
  // question.
  GetFeedersConfiguration(&out->feeders);
  GetFinisherStatus(&out->finisherStatus);
  IsAccountingAvailable(&out->accounting);
  IsAdvancedAccountingAvailable(&out->accounting);
  GetPrinterInformation(&out->printerInfo);
  GetParkboxStatus(&out->parkbox);
  IsStampAvailable(&out->stampAvailable);
  GetPrinterStatus(&out->printerStatus);
  return connection_.Status();
}
