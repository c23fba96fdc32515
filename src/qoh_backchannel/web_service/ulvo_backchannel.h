#pragma once
// The backchannel over the controller's web service: it loads the controller client API (which loads the
// web-service client), logs in with the component's key material, and turns the API's objects into blocks of
// the result record.

#include <atomic>
#include <string>

#include "controller_client_api.h"
#include "operations/backchannel_operations.h"
#include "web_service/ulvo_path_rules.h"

class CUlvoBackchannel : public BackChannelOperations {
 public:
  // `host`: the connection host (a link-local IPv6 host with its zone); `moduleFolder` holds the client modules
  // and the key-material file.
  CUlvoBackchannel(const std::u16string& host, const std::u16string& moduleFolder, const UlvoPathRules& rules);
  ~CUlvoBackchannel() override;
  CUlvoBackchannel(const CUlvoBackchannel&) = delete;
  CUlvoBackchannel& operator=(const CUlvoBackchannel&) = delete;

  int OpenConnection(int* detectedType) override;
  int CloseConnection() override;
  int Interrupt() override;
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
  // 7 once interrupted, 6 while the connection is not usable, else 0: the common start of every question.
  int Unusable() const;
  void DestroyClient();
  CPrinterInformationManager* InformationManager();
  CMediaManager* MediaManager();
  CFinisherManager* FinisherManager();
  // Reads the model and looks it up in the model table.
  int ReadModel(int& clientCode);
  // The folder's capabilities into F and its problems into S (either may be null); the client code.
  int RunFinisherRule(FinisherBlock* finisher, PrinterStatusBlock* status);

  std::atomic<int> attemptStarted_{0};
  std::atomic<int> attemptFinished_{0};
  std::atomic<int> open_{0};
  std::atomic<int> closed_{0};
  std::atomic<int> interrupted_{0};
  std::u16string controllerVersion_;
  std::u16string host_;
  std::u16string moduleFolder_;
  std::u16string interruptionEventName_;
  CUlvoClient* client_ = nullptr;
  CSessionManager* sessionManager_ = nullptr;
  CMediaManager* mediaManager_ = nullptr;
  CFinisherManager* finisherManager_ = nullptr;
  CPrinterInformationManager* informationManager_ = nullptr;
  std::u16string model_;
  int detectedType_ = 0;
};
