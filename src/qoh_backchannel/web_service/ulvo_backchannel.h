#pragma once
// The backchannel over the controller's web service: it loads the controller client API (which loads the
// web-service client), logs in with the component's key material, and turns the API's objects into blocks of
// the result record.

#include <string>

#include "operations/backchannel_operations.h"
#include "web_service/ulvo_connection.h"

class CUlvoBackchannel : public BackChannelOperations {
 public:
  // `host`: the connection host (a link-local IPv6 host with its zone); `moduleFolder` holds the client modules
  // and the key-material file.
  CUlvoBackchannel(const std::u16string& host, const std::u16string& moduleFolder, const UlvoPathRules& rules)
      : connection_(host, moduleFolder, rules) {}

  int OpenConnection(int* detectedType) override { return connection_.Open(detectedType); }
  int CloseConnection() override { return connection_.Close(); }
  int Interrupt() override { return connection_.Interrupt(); }
  void SetInterruptionEventName(const std::u16string& eventName) override { interruptionEventName_ = eventName; }
  void SetHelperPath(const std::u16string&) override {}
  int IsAccountingAvailable(AccountingBlock* accounting) override;
  int IsAdvancedAccountingAvailable(AccountingBlock* accounting) override;
  int GetFeedersConfiguration(O_CFeedConfig* feeders) override;
  int GetFinisherStatus(FinisherBlock* finisher) override;
  int GetPrinterStatus(PrinterStatusBlock* status) override;
  int GetPrinterInformation(PrinterInfoBlock* information) override;
  int GetParkboxStatus(ParkboxBlock* parkbox) override;
  int GetMediaTypeList(MediaEntryList* mediaTypes) override;
  int GetRollSizeList(RollSizeEntryList* rollSizes) override;
  int QueryAll(BackchannelConnectionOut*) override { return StatusSuccess; }
  int IsStampAvailable(std::int32_t* stampAvailable) override;

 private:
  // The folder's capabilities into F and its problems into S (either may be null); the client code.
  int RunFinisherRule(FinisherBlock* finisher, PrinterStatusBlock* status);

  UlvoConnection connection_;
  std::u16string interruptionEventName_;
};
