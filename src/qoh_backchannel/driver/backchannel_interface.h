#pragma once
// One connection attempt of a query: creates the backchannel of its type through the connection factory,
// forwards the operations to it (6 when there is none) and turns the result of opening into the model checks
// the caller relies on (model not supported or not detected, model differs).

#include <memory>
#include <string>

#include "profile/component_profile.h"

enum BackchannelType : int {
  BackchannelTypeRpc = 0x80001,
  BackchannelTypeWebService = 0x80002,  // any other value counts as RPC
};

class BackchannelInterface {
 public:
  // `modulePath`: the module folder ending in a backslash for the web service, the full path of the RPC
  // client library for RPC. The host keeps an IPv6 zone on both paths: the web-service client takes it as the
  // scope id of a link-local controller.
  BackchannelInterface(const std::u16string& host, int type, const std::u16string& modulePath);
  virtual ~BackchannelInterface();
  BackchannelInterface(const BackchannelInterface&) = delete;
  BackchannelInterface& operator=(const BackchannelInterface&) = delete;

  void SetExpectedType(int printerType) { expectedType_ = printerType; }
  int DetectedType() const { return detectedType_; }

  int OpenConnection();
  int CloseConnection();
  int Interrupt();
  // Runs a question on the backchannel: `question(BackChannelOperations&)`; 6 when there is no backchannel.
  template <class Question>
  int Ask(Question question) {
    return object_ ? question(*object_) : StatusFailure;
  }

 private:
  std::u16string host_;
  std::u16string modulePath_;
  std::unique_ptr<BackChannelOperations> object_;
  int expectedType_ = 0;
  int detectedType_ = 0;
};
