/*
 * Each RPC question is a pair handed to the connection's Ask. The first lambda has the pipe
 * acquire data from the controller and answers a status; the second converts what the pipe holds
 * into the caller's record. QueryAll asks the questions in a fixed order, ignores their single
 * answers and returns the connection's status after the last one.
 */
#include "rpc/kmi_backchannel.h"

#include "base/trace.h"

int CKmiBackchannel::IsAdvancedAccountingAvailable(std::int32_t* answer) {
  // The setting keeps its last value when it cannot be read; the test decides either way.
  return connection_.Ask(
      [](CKmiPipe& pipe) {
        // The acquisition's own result is discarded and 1 is answered in its place.
        pipe.AcquireAccountingSetting(1);
        return 1;
      },
      [&](CKmiPipe&) {
        // The answer is also kept in accountingAnswer_ as well as written to the caller.
        accountingAnswer_ = connection_.AccountingTest() ? AccountingAvailable : AccountingNotAvailable;
        *answer = accountingAnswer_;
      });
}

int CKmiBackchannel::GetFeedersConfiguration(O_CFeedConfigX86& feeders) {
  OutputDebugStringW(u"TAMSIN_DEBUG CKmiBackchannel::GetFeedersConfiguration(O_CFeedConfig& FeedConfig)\n");
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireFeedersConfiguration(); },
                         [&](CKmiPipe& pipe) { pipe.GetFeedersConfiguration(feeders); });
}

int CKmiBackchannel::GetFinisherStatus(FinisherBlockX86& finisher) {
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireFinisherDevices(); },
                         [&](CKmiPipe& pipe) { pipe.GetFinisherStatus(finisher); });
}

int CKmiBackchannel::GetPrinterStatus(BackchannelConnectionOutX86& out) {
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireDeviceStates(); },
                         [&](CKmiPipe& pipe) { pipe.GetPrinterStatus(out); });
}

int CKmiBackchannel::GetPrinterInformation(BackchannelConnectionOutX86& out) {
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireJobDefinitionValue(1); },
                         [&](CKmiPipe& pipe) { pipe.GetPrinterInformation(out); });
}

int CKmiBackchannel::GetParkboxStatus(BackchannelConnectionOutX86& out) {
  return connection_.Ask([](CKmiPipe& pipe) { return pipe.AcquireJobDestination(1); },
                         [&](CKmiPipe& pipe) { pipe.GetParkboxStatus(out); });
}

int CKmiBackchannel::QueryAll(BackchannelConnectionOutX86* out) {
  // Without a pipe the call fails, and an interrupted connection answers the time-out before any
  // question is sent.
  if (!connection_.HasPipe()) return StatusFailure;
  if (connection_.Interrupted()) return StatusTimeout;
  // Single answers are not checked; connection_.Status() after the last question is the result.
  GetFeedersConfiguration(out->feeders);
  GetFinisherStatus(out->finisher);
  IsAdvancedAccountingAvailable(&out->accountingAvailability);
  GetPrinterInformation(*out);
  GetParkboxStatus(*out);
  GetPrinterStatus(*out);
  IsStampAvailable(&out->stampAvailable);
  return connection_.Status();
}
