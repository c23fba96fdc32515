#include "entry/backchannel_results_store.h"

#include <algorithm>
#include <iterator>

#include "settings/debug_trace.h"
#include "settings/printer_configuration.h"

namespace {

constexpr std::int32_t kFixedAdvancedAccountingTypes[] = {16, 21, 23, 24, 25};

// The finisher block's words 0 to 7 land in the configuration's finisher values 2 to 9.
constexpr int kFirstRefreshedFinisherValue = 2;
constexpr int kRefreshedFinisherWords = 8;
constexpr int kFoldMaskFinisherValue = 10;

// The parts of the results in the order they are stored, each by the flags that ask for it.
constexpr std::uint32_t kStoreOrder[] = {
    QueryAccounting | QueryAdvancedAccounting,
    QueryFinisher,
    QueryFeeders,
    QueryParkbox,
    QueryStamp,
    QueryPrinterInfo,
    QueryMediaTypes,
    QueryRollSizes,
};

int StorePart(CRegistryOperations& store, const BackchannelConnectionOut& results, std::uint32_t part, int allUsers) {
  switch (part) {
    case QueryFinisher:
      return store.StoreFinisherStatus(&results, allUsers);
    case QueryFeeders:
      return store.StoreFeedConfig(&results.feeders, allUsers);
    case QueryParkbox:
      return store.StoreParkboxState(&results.parkbox, allUsers);
    case QueryStamp:
      return store.StoreStampAvailability(&results.stampAvailable, allUsers);
    case QueryPrinterInfo:
      return store.StorePrinterInfo(&results.printerInfo, allUsers);
    case QueryMediaTypes:
      return store.StoreMediaEntryList(&results.mediaTypes, allUsers);
    case QueryRollSizes:
      return store.StoreRollSizeEntryList(&results.rollSizes, allUsers);
    default:
      return store.StoreAccountingInfo(&results.accounting, allUsers);
  }
}

}  // namespace

std::int32_t FinisherFoldMask(const FinisherBlock& finisher) {
  const std::int32_t* word = finisher.words;
  if (word[4] == 0 || word[8] == 0) return 0;
  if (word[9] != 0) return (word[3] != 0 ? 15 : 7) + (word[11] != 0 ? 0x20 : 0);
  return word[10] != 0 ? 19 : 3;
}

bool HasFixedAdvancedAccounting(std::int32_t printerTypeCode) {
  return std::find(std::begin(kFixedAdvancedAccountingTypes), std::end(kFixedAdvancedAccountingTypes),
                   printerTypeCode) != std::end(kFixedAdvancedAccountingTypes);
}

int RefreshAdministrativeConfiguration(CRegistryOperations& store, const BackchannelConnectionOut& results,
                                       bool hostStoredBefore) {
  DebugTrace(" -----> 2.2-BackchannelConnectionThread::Administrative context detected");
  PrinterConfiguration configuration{};
  InitPrinterConfiguration(&configuration);
  store.ReadPrinterConfiguration(&configuration);
  const bool fixedAccounting = HasFixedAdvancedAccounting(results.printerInfo.typeCode);
  if (fixedAccounting) {
    configuration.advancedAccountingAvailable = 1;
    configuration.advancedAccountingEnabled = 1;
  }
  if (!hostStoredBefore) {
    configuration.autoUpdateForAllUsers = 1;
    configuration.lockOptions = 0;
  } else if (configuration.lockOptions != 0) {
    return 0;
  }
  const O_CFeedConfig& feeds = results.feeders;
  configuration.feedConfig = {feeds.rolls, feeds.trays, feeds.manualFeed, feeds.feederTotal};
  std::copy_n(results.finisherStatus.words, kRefreshedFinisherWords,
              configuration.finisherOptions.F + kFirstRefreshedFinisherValue);
  configuration.finisherOptions.F[kFoldMaskFinisherValue] = FinisherFoldMask(results.finisherStatus);
  if (!fixedAccounting) {
    configuration.advancedAccountingAvailable = results.accounting.accountingAvailable;
    configuration.advancedAccountingEnabled = results.accounting.advancedAccounting;
  }
  return store.StorePrinterConfiguration(&configuration) == 0 ? 0 : 1;
}

int StoreQueryResults(CRegistryOperations& store, const BackchannelConnectionOut& results, int queryFlags,
                      const CString& host, int allUsers) {
  int result = 0;
  for (const std::uint32_t part : kStoreOrder) {
    if ((static_cast<std::uint32_t>(queryFlags) & part) != 0 && StorePart(store, results, part, allUsers) != 0) {
      result = 1;
    }
  }
  if (store.StorePrinterHost(host, allUsers) != 0) result = 1;
  return result;
}
