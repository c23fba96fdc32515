/*
 * Wraps the backchannel that the connection factory makes, forwarding open, close and interruption
 * to it, or answering StatusFailure when there is none.
 */
#include "driver/backchannel_interface.h"

#include "driver/connection_factory.h"

BackchannelInterface::BackchannelInterface(const std::u16string& host, int type, const std::u16string& modulePath)
    : host_(host),
      modulePath_(modulePath),
      object_(CreateBackchannel(type == BackchannelTypeWebService ? BackchannelTypeWebService : BackchannelTypeRpc,
                                host_, modulePath_)) {}

BackchannelInterface::~BackchannelInterface() = default;

int BackchannelInterface::OpenConnection() {
  int result = object_ ? object_->OpenConnection(&detectedType_) : StatusFailure;
  // A detected type unlike the expected one overrides any result; with nothing detected but a type
  // expected, the result becomes kUndetectedModelStatus unless the protocol was unsupported.
  if (detectedType_ != 0) {
    if (expectedType_ != 0 && expectedType_ != detectedType_) result = StatusModelDiffers;
  } else if (expectedType_ != 0 && result != StatusProtocolNotSupported) {
    result = kUndetectedModelStatus;
  }
  return result;
}

int BackchannelInterface::CloseConnection() { return object_ ? object_->CloseConnection() : StatusFailure; }

int BackchannelInterface::Interrupt() { return object_ ? object_->Interrupt() : StatusFailure; }
