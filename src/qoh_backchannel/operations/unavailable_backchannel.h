#pragma once
// The backchannel of a path whose client library this build does not carry yet: its attempt answers as a
// missing client library does (web service 6, RPC 2) without detecting a model, and nothing else is usable.

#include "operations/backchannel_operations.h"

class UnavailableBackchannel : public BackChannelOperations {
 public:
  explicit UnavailableBackchannel(int openResult) : openResult_(openResult) {}

  int OpenConnection(int* detectedType) override {
    if (detectedType) *detectedType = 0;
    return openResult_;
  }
  int CloseConnection() override { return 1; }
  int Interrupt() override { return 0; }
  void SetInterruptionEventName(const std::u16string&) override {}
  void SetHelperPath(const std::u16string&) override {}
  int IsAccountingAvailable(AccountingBlock*) override { return StatusFailure; }
  int IsAdvancedAccountingAvailable(AccountingBlock*) override { return StatusFailure; }
  int GetFeedersConfiguration(O_CFeedConfig*) override { return StatusFailure; }
  int GetFinisherStatus(FinisherBlock*) override { return StatusFailure; }
  int GetPrinterStatus(PrinterStatusBlock*) override { return StatusFailure; }
  int GetPrinterInformation(PrinterInfoBlock*) override { return StatusFailure; }
  int GetParkboxStatus(ParkboxBlock*) override { return StatusFailure; }
  int GetMediaTypeList(MediaEntryList*) override { return StatusFailure; }
  int GetRollSizeList(RollSizeEntryList*) override { return StatusFailure; }
  int QueryAll(BackchannelConnectionOut*) override { return StatusFailure; }
  int IsStampAvailable(std::int32_t*) override { return StatusFailure; }

 private:
  int openResult_;
};
