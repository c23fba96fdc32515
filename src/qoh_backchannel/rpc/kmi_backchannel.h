#pragma once
// The backchannel over the controller's RPC interface: one pipe per connection attempt; each question runs the
// pipe's acquisition and, when it read what it needs, the conversion into its block of the result record. The
// advanced-accounting question goes to the outside helper program.

#include <atomic>
#include <memory>
#include <string>

#include "operations/backchannel_operations.h"
#include "rpc/kmi_path_rules.h"
#include "rpc/kmi_pipe.h"

class CKmiBackchannel : public BackChannelOperations {
 public:
  // `host` may carry "%" and the IPv6 zone; `libraryPath` is the RPC client library's full path.
  CKmiBackchannel(const std::u16string& host, const std::u16string& libraryPath, const KmiPathRules& rules);
  ~CKmiBackchannel() override;

  int OpenConnection(int* detectedType) override;
  int CloseConnection() override;
  int Interrupt() override;
  void SetInterruptionEventName(const std::u16string& eventName) override { interruptionEventName_ = eventName; }
  void SetHelperPath(const std::u16string& helperPath) override { helperPath_ = helperPath; }
  int IsAccountingAvailable(AccountingBlock* accounting) override;
  int IsAdvancedAccountingAvailable(AccountingBlock* accounting) override;
  int GetFeedersConfiguration(O_CFeedConfig* feeders) override;
  int GetFinisherStatus(FinisherBlock* finisher) override;
  int GetPrinterStatus(PrinterStatusBlock* status) override;
  int GetPrinterInformation(PrinterInfoBlock* information) override;
  int GetParkboxStatus(ParkboxBlock* parkbox) override;
  int GetMediaTypeList(MediaEntryList*) override { return StatusSuccess; }
  int GetRollSizeList(RollSizeEntryList*) override { return StatusSuccess; }
  int QueryAll(BackchannelConnectionOut* out) override;
  int IsStampAvailable(std::int32_t*) override { return StatusSuccess; }

 private:
  // The rule of the data questions: 6 without a pipe, 7 once interrupted; the conversion runs only after a
  // successful acquisition; the answer is the pipe's status.
  template <class Acquire, class Convert>
  int Ask(Acquire acquire, Convert convert);
  bool AccountingTest() const;

  const KmiPathRules& rules_;
  std::unique_ptr<CKmiPipe> pipe_;
  std::atomic<int> attemptStarted_{0};
  std::atomic<int> attemptFinished_{0};
  std::atomic<int> connected_{0};
  int closed_ = 0;
  std::atomic<int> interrupted_{0};
  int advancedAccounting_ = 2;
  std::u16string controllerVersion_;
  std::u16string host_;
  std::u16string helperPath_;
  std::u16string thirdAnswerField_;
  std::u16string secondAnswerField_;
  std::u16string interruptionEventName_;
};
