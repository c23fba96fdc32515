#pragma once
// The thirteen operations of this component's backchannels, in their slot order; each question fills its
// fields of the result record and answers a BackchannelStatus. A backchannel overrides what it supports; the
// others keep the defaults below. The rules of the 64-bit component's operations hold (7 once interrupted,
// 6 while not usable, Interrupt from another thread only marks the object).

#include <cstdint>

#include "backchannel_records_x86.h"

class BackChannelOperations {
 public:
  virtual ~BackChannelOperations() = default;

  // Opens the connection and reports the printer type it detected (0: none).
  virtual int OpenConnection(int* detectedType) {
    if (detectedType) *detectedType = 0;
    return StatusSuccess;
  }
  // 1 when closed.
  virtual int CloseConnection() { return 1; }
  // Non-zero when the connection was already open (and is now marked interrupted).
  virtual int Interrupt() { return 1; }
  // The accounting answer (AccountingAvailability) at OUT+256.
  virtual int IsAdvancedAccountingAvailable(std::int32_t*) { return StatusSuccess; }
  virtual int GetFeedersConfiguration(O_CFeedConfigX86&) { return StatusSuccess; }
  virtual int GetFinisherStatus(FinisherBlockX86&) { return StatusSuccess; }
  // The printer state, its reasons and the ink levels (OUT+340 to +367).
  virtual int GetPrinterStatus(BackchannelConnectionOutX86&) { return StatusSuccess; }
  // The printer type, controller version, margin, feature flags and the RPC yes/no value (OUT+368 to +443).
  virtual int GetPrinterInformation(BackchannelConnectionOutX86&) { return StatusSuccess; }
  // The two job destinations (OUT+332 and +336).
  virtual int GetParkboxStatus(BackchannelConnectionOutX86&) { return StatusSuccess; }
  // The media-type list (OUT+464 and +468).
  virtual int GetMediaTypeList(BackchannelConnectionOutX86&) { return StatusSuccess; }
  virtual int QueryAll(BackchannelConnectionOutX86*) { return StatusSuccess; }
  virtual int IsStampAvailable(std::int32_t*) { return StatusSuccess; }
};
