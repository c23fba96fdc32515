#pragma once
// The backchannel over the controller's RPC interface, for this component's thirteen operations: the pipe's
// acquisitions and this component's conversions. The accounting question answers 65537 or 65540 itself
// (the query then downloads the definitions); no helper program is asked.

#include <string>

#include "operations/backchannel_operations.h"
#include "rpc/kmi_connection.h"

class CKmiBackchannel : public BackChannelOperations {
 public:
  // `host` may carry "%" and the IPv6 zone; `libraryPath` is the RPC client library's full path.
  CKmiBackchannel(const std::u16string& host, const std::u16string& libraryPath, const KmiPathRules& rules)
      : connection_(host, libraryPath, rules) {}

  int OpenConnection(int* detectedType) override { return connection_.Open(detectedType); }
  int CloseConnection() override { return connection_.Close(); }
  int Interrupt() override { return connection_.Interrupt(); }
  int IsAdvancedAccountingAvailable(std::int32_t* answer) override;
  int GetFeedersConfiguration(O_CFeedConfigX86& feeders) override;
  int GetFinisherStatus(FinisherBlockX86& finisher) override;
  int GetPrinterStatus(BackchannelConnectionOutX86& out) override;
  int GetPrinterInformation(BackchannelConnectionOutX86& out) override;
  int GetParkboxStatus(BackchannelConnectionOutX86& out) override;
  int QueryAll(BackchannelConnectionOutX86* out) override;

 private:
  KmiConnection connection_;
  std::int32_t accountingAnswer_ = AccountingUnknown;
};
