#pragma once
// What both components' web-service backchannels share: the controller client API loaded from the module
// folder (which loads the web-service client) with the component's key material, the login and logout, the
// interruption, the managers fetched on first use and the model read through the model table.

#include <atomic>
#include <string>

#include "controller_client_api.h"
#include "web_service/ulvo_path_rules.h"

class UlvoConnection {
 public:
  // `host`: the connection host (a link-local IPv6 host with its zone); `moduleFolder` holds the client modules
  // and the key-material file.
  UlvoConnection(const std::u16string& host, const std::u16string& moduleFolder, const UlvoPathRules& rules);
  ~UlvoConnection();
  UlvoConnection(const UlvoConnection&) = delete;
  UlvoConnection& operator=(const UlvoConnection&) = delete;

  // Logs in and reads the controller version and the model; answers a BackchannelStatus.
  int Open(int* detectedType);
  int Close();
  int Interrupt();
  // 7 once interrupted, 6 while the connection is not usable, else 0: the common start of every question.
  int Unusable() const;

  CPrinterInformationManager* InformationManager();
  CMediaManager* MediaManager();
  CFinisherManager* FinisherManager();
  // Reads the model and looks it up in the model table; answers the printer type.
  int ReadModel(int& clientCode);
  std::u16string& ControllerVersion() { return controllerVersion_; }

 private:
  void DestroyClient();

  std::atomic<int> attemptStarted_{0};
  std::atomic<int> attemptFinished_{0};
  std::atomic<int> open_{0};
  std::atomic<int> closed_{0};
  std::atomic<int> interrupted_{0};
  std::u16string controllerVersion_;
  std::u16string host_;
  std::u16string moduleFolder_;
  CUlvoClient* client_ = nullptr;
  CSessionManager* sessionManager_ = nullptr;
  CMediaManager* mediaManager_ = nullptr;
  CFinisherManager* finisherManager_ = nullptr;
  CPrinterInformationManager* informationManager_ = nullptr;
  std::u16string model_;
  int detectedType_ = 0;
};
