#include "settings/printer_configuration.h"

void InitFinisherOptions(FinisherOptions* options) {
  for (int i = 0; i < 8; ++i) options->F[i] = 0;
  options->F[8] = -1;
  options->F[9] = 0;
}

void InitFeedConfig(FeedConfig* feeds) { *feeds = {}; }

void InitPrinterConfiguration(PrinterConfiguration* configuration) {
  configuration->lockOptions = 0;
  configuration->autoUpdateForAllUsers = 0;
  configuration->advancedAccountingEnabled = 0;
  configuration->advancedAccountingAvailable = 0;
  InitFinisherOptions(&configuration->finisherOptions);
  InitFeedConfig(&configuration->feedConfig);
}
