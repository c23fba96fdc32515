#pragma once
// The operations every backchannel implements, over the controller's web service or its RPC interface, in
// their fixed slot order. Each question fills one block of the result record and answers a BackchannelStatus.
//
// Rules every implementation keeps: a question answers 7 once the object was interrupted and 6 while the
// connection is not usable, before it asks anything; Interrupt may come from another thread while an
// operation runs and only marks the object (when open), so its flags are atomic; CloseConnection on an
// attempt still under way marks the object closed without logging out; the destructor closes what is open.

#include <string>

#include "backchannel_records.h"

class BackChannelOperations {
 public:
  virtual ~BackChannelOperations() = default;

  // Opens the connection and reports the printer type it detected (0: none).
  virtual int OpenConnection(int* detectedType) = 0;
  // 1 when closed.
  virtual int CloseConnection() = 0;
  // Non-zero when the connection was already open (and is now marked interrupted).
  virtual int Interrupt() = 0;
  virtual void SetInterruptionEventName(const std::u16string& eventName) = 0;
  virtual void SetHelperPath(const std::u16string& helperPath) = 0;
  virtual int IsAccountingAvailable(AccountingBlock* accounting) = 0;
  virtual int IsAdvancedAccountingAvailable(AccountingBlock* accounting) = 0;
  virtual int GetFeedersConfiguration(O_CFeedConfig* feeders) = 0;
  virtual int GetFinisherStatus(FinisherBlock* finisher) = 0;
  virtual int GetPrinterStatus(PrinterStatusBlock* status) = 0;
  virtual int GetPrinterInformation(PrinterInfoBlock* information) = 0;
  virtual int GetParkboxStatus(ParkboxBlock* parkbox) = 0;
  virtual int GetMediaTypeList(MediaEntryList* mediaTypes) = 0;
  virtual int GetRollSizeList(RollSizeEntryList* rollSizes) = 0;
  virtual int QueryAll(BackchannelConnectionOut* out) = 0;
  virtual int IsStampAvailable(std::int32_t* stampAvailable) = 0;
};
