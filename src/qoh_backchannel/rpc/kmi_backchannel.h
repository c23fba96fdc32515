#pragma once
// The backchannel over the controller's RPC interface: one pipe per connection attempt; each question runs the
// pipe's acquisition and, when it read what it needs, the conversion into its block of the result record. The
// advanced-accounting question goes to the outside helper program.

#include <string>

#include "operations/backchannel_operations.h"
#include "rpc/kmi_connection.h"

class CKmiBackchannel : public BackChannelOperations {
 public:
  // `host` may carry "%" and the IPv6 zone; `libraryPath` is the RPC client library's full path.
  CKmiBackchannel(const std::u16string& host, const std::u16string& libraryPath, const KmiPathRules& rules);
  ~CKmiBackchannel() override = default;

  int OpenConnection(int* detectedType) override { return connection_.Open(detectedType); }
  int CloseConnection() override { return connection_.Close(); }
  int Interrupt() override { return connection_.Interrupt(); }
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
  KmiConnection connection_;
  int advancedAccounting_ = 2;
  std::u16string host_;
  std::u16string helperPath_;
  std::u16string thirdAnswerField_;
  std::u16string secondAnswerField_;
  std::u16string interruptionEventName_;
};
