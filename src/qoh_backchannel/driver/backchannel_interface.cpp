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
  if (detectedType_ != 0) {
    if (expectedType_ != 0 && expectedType_ != detectedType_) result = StatusModelDiffers;
  } else if (expectedType_ != 0 && result != StatusProtocolNotSupported) {
    result = StatusModelNotSupported;
  }
  return result;
}

int BackchannelInterface::CloseConnection() { return object_ ? object_->CloseConnection() : StatusFailure; }

int BackchannelInterface::Interrupt() { return object_ ? object_->Interrupt() : StatusFailure; }

void BackchannelInterface::SetInterruptionEventName(const std::u16string& eventName) {
  if (object_) object_->SetInterruptionEventName(eventName);
}

void BackchannelInterface::SetHelperPath(const std::u16string& helperPath) {
  if (object_) object_->SetHelperPath(helperPath);
}

int BackchannelInterface::IsAccountingAvailable(AccountingBlock* accounting) {
  return object_ ? object_->IsAccountingAvailable(accounting) : StatusFailure;
}

int BackchannelInterface::IsAdvancedAccountingAvailable(AccountingBlock* accounting) {
  return object_ ? object_->IsAdvancedAccountingAvailable(accounting) : StatusFailure;
}

int BackchannelInterface::GetFeedersConfiguration(O_CFeedConfig* feeders) {
  return object_ ? object_->GetFeedersConfiguration(feeders) : StatusFailure;
}

int BackchannelInterface::GetFinisherStatus(FinisherBlock* finisher) {
  return object_ ? object_->GetFinisherStatus(finisher) : StatusFailure;
}

int BackchannelInterface::GetPrinterStatus(PrinterStatusBlock* status) {
  return object_ ? object_->GetPrinterStatus(status) : StatusFailure;
}

int BackchannelInterface::GetPrinterInformation(PrinterInfoBlock* information) {
  return object_ ? object_->GetPrinterInformation(information) : StatusFailure;
}

int BackchannelInterface::GetParkboxStatus(ParkboxBlock* parkbox) {
  return object_ ? object_->GetParkboxStatus(parkbox) : StatusFailure;
}

int BackchannelInterface::GetMediaTypeList(MediaEntryList* mediaTypes) {
  return object_ ? object_->GetMediaTypeList(mediaTypes) : StatusFailure;
}

int BackchannelInterface::GetRollSizeList(RollSizeEntryList* rollSizes) {
  return object_ ? object_->GetRollSizeList(rollSizes) : StatusFailure;
}

int BackchannelInterface::IsStampAvailable(std::int32_t* stampAvailable) {
  return object_ ? object_->IsStampAvailable(stampAvailable) : StatusFailure;
}
