#pragma once
// The backchannel over the controller's web service, for this component's thirteen operations: the shared
// client API connection, and this component's lists, status and folder rules. Advanced accounting always
// counts as available here, and the printer information also sets the four feature flags.

#include <string>

#include "operations/backchannel_operations.h"
#include "web_service/ulvo_connection.h"

class CUlvoBackchannel : public BackChannelOperations {
 public:
  CUlvoBackchannel(const std::u16string& host, const std::u16string& moduleFolder, const UlvoPathRules& rules)
      : connection_(host, moduleFolder, rules) {}

  int OpenConnection(int* detectedType) override { return connection_.Open(detectedType); }
  int CloseConnection() override { return connection_.Close(); }
  int Interrupt() override { return connection_.Interrupt(); }
  int IsAdvancedAccountingAvailable(std::int32_t* answer) override;
  int GetFeedersConfiguration(O_CFeedConfigX86& feeders) override;
  int GetFinisherStatus(FinisherBlockX86& finisher) override;
  int GetPrinterStatus(BackchannelConnectionOutX86& out) override;
  int GetPrinterInformation(BackchannelConnectionOutX86& out) override;
  int GetParkboxStatus(BackchannelConnectionOutX86& out) override;
  int GetMediaTypeList(BackchannelConnectionOutX86& out) override;
  int IsStampAvailable(std::int32_t* stampAvailable) override;

 private:
  // The folder's capabilities into F and its problems into S's reasons (either may be null); the client code.
  int RunFinisherRule(FinisherBlockX86* finisher, BackchannelConnectionOutX86* status);

  UlvoConnection connection_;
  std::int32_t accountingAnswer_ = AccountingUnknown;
};
