#pragma once
// The administrator's configuration of a printer (locked options, automatic update, advanced accounting,
// finisher options, feeds), as the settings store reads and writes it.

#include <cstddef>
#include <cstdint>

struct FinisherOptions {
  std::int32_t F[11];  // F1 to F11 are F[0] to F[10]
};
static_assert(sizeof(FinisherOptions) == 44);

struct FeedConfig {
  std::int32_t rolls;
  std::int32_t trays;
  std::int32_t manualFeed;
  std::int32_t feederTotal;
};
static_assert(offsetof(FeedConfig, rolls) == 0);
static_assert(offsetof(FeedConfig, trays) == 4);
static_assert(offsetof(FeedConfig, manualFeed) == 8);
static_assert(offsetof(FeedConfig, feederTotal) == 12);
static_assert(sizeof(FeedConfig) == 16);

struct PrinterConfiguration {
  std::int32_t lockOptions;
  std::int32_t autoUpdateForAllUsers;
  std::int32_t advancedAccountingEnabled;
  std::int32_t advancedAccountingAvailable;
  FinisherOptions finisherOptions;
  FeedConfig feedConfig;
};
static_assert(offsetof(PrinterConfiguration, lockOptions) == 0);
static_assert(offsetof(PrinterConfiguration, autoUpdateForAllUsers) == 4);
static_assert(offsetof(PrinterConfiguration, advancedAccountingEnabled) == 8);
static_assert(offsetof(PrinterConfiguration, advancedAccountingAvailable) == 12);
static_assert(offsetof(PrinterConfiguration, finisherOptions) == 16);
static_assert(offsetof(PrinterConfiguration, feedConfig) == 60);
static_assert(sizeof(PrinterConfiguration) == 76);

void InitPrinterConfiguration(PrinterConfiguration* configuration);
// F1 to F8 become 0, F9 -1 and F10 0; F11 keeps its value.
void InitFinisherOptions(FinisherOptions* options);
void InitFeedConfig(FeedConfig* feeds);
