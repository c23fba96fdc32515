#pragma once
// What the Basic page keeps of its printer queries: the host it asks, the zone of an IPv6 host, the lock of
// the stored feed configuration, the configured feeds, and its own copies of the last printer status and
// feeders. The tree is drawn from these; the page owns the feeder copies and frees them here.

#include <cstdint>

#include "backchannel_records.h"
#include "settings/printer_configuration.h"
#include "ui/afxstr.h"

struct PrinterQueryState {
  PrinterQueryState();
  ~PrinterQueryState();
  PrinterQueryState(const PrinterQueryState&) = delete;
  PrinterQueryState& operator=(const PrinterQueryState&) = delete;

  // Replaces the status and feeder copies by those of a query's results. Without the configuration lock the
  // printer's feeders are taken as reported; with it, one entry per configured roll and tray, the ones the
  // printer did not report shown empty.
  void CopyBackchannelResults(const BackchannelConnectionOut& results);

  CString host;                          // printer data "DF5A4"
  CString zone;                          // the IPv6 zone the query reported
  std::int32_t configurationLock = 0;    // high half of printer data "BC7E9"
  FeedConfig configuredFeeds{};          // the stored feeder options
  PrinterStatusBlock printerStatus{};
  O_CFeedConfig feeders{};               // rolls first, then trays; entries and media owned (LocalAlloc)
};
