#include "settings/acquired_merge.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/memory.h"
#include "settings/acquired_results.h"
#include "settings/description_lists.h"
#include "settings/description_parse.h"
#include "settings/media_fold_definitions.h"
#include "settings/media_list.h"
#include "settings/number_text.h"
#include "settings/version_text.h"

namespace {

constexpr std::size_t kHostUnits = 128;
constexpr std::int32_t kNotReported = 0xFFFF;
constexpr char16_t kColourFeelVersion[] = u"11.6.2.0";

template <std::size_t N>
std::u16string_view BoundedText(const char16_t (&text)[N]) {
  const auto* end = std::find(std::begin(text), std::end(text), u'\0');
  return {text, static_cast<std::size_t>(end - std::begin(text))};
}

std::u16string_view BoundedText(const std::array<WCHAR, kHostUnits + 1>& text) {
  return {text.data(), static_cast<std::size_t>(std::find(text.begin(), text.end(), u'\0') - text.begin())};
}

// The values the merge takes either from the printer's report or from the configuration.
struct FeedsAndAccounting {
  std::int32_t rolls = 0;
  std::int32_t trays = 0;
  std::int32_t accountingAvailable = 0;
  std::int32_t accountingEnabled = 0;
};

FeedsAndAccounting FromConfiguration(const PrinterConfiguration& configuration) {
  return {configuration.feedConfig.rolls, configuration.feedConfig.trays,
          configuration.advancedAccountingAvailable != 0 ? 1 : 0, configuration.advancedAccountingEnabled != 0 ? 1 : 0};
}

FeedsAndAccounting FromReport(const BackchannelConnectionOut& record) {
  return {record.feeders.rolls, record.feeders.trays, record.accounting.accountingAvailable,
          record.accounting.advancedAccounting};
}

// Whether the controller confirms the folding aid: a major other than 1, or 1 with a minor above 1.
bool ControllerConfirmsFoldingAid(std::u16string_view version) {
  const std::size_t dot = version.find(u'.');
  if (dot == std::u16string_view::npos) return false;
  if (version.substr(0, dot) != u"1") return true;
  const std::u16string_view rest = version.substr(dot + 1);
  return TextToInt(rest.substr(0, rest.find(u'.')), 10) > 1;
}

void TakeFinisherWords(PrinterDescription& d, bool fromConfiguration, const PrinterConfiguration& configuration,
                       const BackchannelConnectionOut& record) {
  if (fromConfiguration) {
    const std::int32_t* f = configuration.finisherOptions.F;  // F1 is f[0]
    d.FinisherAlwaysPresentBit3 = f[2];
    d.FinisherAlwaysPresentBit2 = f[3];
    d.FinisherAlwaysPresentBit1 = f[6];
    d.AcqExtraState = f[7];
    d.FinisherStateA = f[4];
    d.FinisherStateB = f[5];
    d.FinisherStateC = f[8];
    d.FinisherAlwaysPresentBit0 = f[0];
    d.FinisherAlwaysPresentBit4 = f[1];
    d.FinisherStateD = f[9];
    return;
  }
  const std::int32_t* w = record.finisherStatus.words;
  d.FinisherAlwaysPresentBit3 = w[0];
  d.FinisherAlwaysPresentBit2 = w[1];
  d.FinisherAlwaysPresentBit1 = w[4];
  d.AcqExtraState = w[5];
  d.FinisherStateA = w[2];
  d.FinisherStateB = w[3];
  d.FinisherStateC = w[6];
  d.FinisherStateD = w[7];
}

void ApplyParkbox(PrinterDescription& d, bool acquired, bool accountingActive, const ParkboxBlock& parkbox) {
  const bool accountingKeepsJobs = accountingActive && d.ParkSupp != 2 && d.InboxFromBackCh == 0 && d.JobInfInDM == 0;
  if (!acquired) {
    if (accountingActive) {
      d.DirectPrintAv = 0;
      d.ParkboxDefault = 0;
    } else if (d.BackChAv != 0) {
      d.DirectPrintAv = 1;
      d.ParkboxDefault = 2;
    }
    return;
  }
  if (parkbox.parkboxWebDestination != 3) {
    if (parkbox.parkboxWebDestination > 1) d.DirectPrintAv = 1;
    d.ParkboxState = std::clamp(parkbox.parkboxWebDestination, 0, 2);
    return;
  }
  d.ParkboxState = 3;
  switch (parkbox.parkboxDestination) {
    case 0:
      d.DirectPrintAv = 0;
      d.ParkboxDefault = 0;
      break;
    case 1:
      d.DirectPrintAv = 0;
      d.ParkboxDefault = accountingKeepsJobs ? 0 : 1;
      break;
    case 3:
      d.ParkboxDefault = 3;
      break;
    default:
      d.DirectPrintAv = accountingKeepsJobs ? 0 : 1;
      d.ParkboxDefault = accountingKeepsJobs ? 0 : 2;
      break;
  }
}

std::vector<std::int32_t> RollSizeIdentifiers(const RollSizeEntryList& list) {
  std::vector<std::int32_t> identifiers;
  const RollSizeEntry* entries = list.entries.get();
  for (std::int32_t i = 0; entries != nullptr && i < list.count; ++i) identifiers.push_back(entries[i].rollId);
  return identifiers;
}

}  // namespace

void ApplyAcquiredMediaTypes(PrinterDescription& d, const MediaEntryList& mediaTypes) {
  const MediaEntry* entries = mediaTypes.entries.get();
  const std::int32_t count = entries != nullptr ? std::clamp(mediaTypes.count, 0, kMaxMediaSources) : 0;
  if (!AllocateAcquiredMediaLists(d, count)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    d.AcqMediaKeys[i] = NewAcquiredText(BoundedText(entries[i].mediaTypeName));
    d.AcqMediaNames[i] = NewAcquiredText(BoundedText(entries[i].mediaDescription));
    d.AcqMediaFlags[i] = entries[i].flags;
  }
}

BOOL MergeAcquiredInformation(PrinterDescription& d, HANDLE printer, BOOL withMedia, AcquiredInformationStore& store) {
  PrinterConfiguration configuration{};
  InitPrinterConfiguration(&configuration);
  store.ReadPrinterConfiguration(&configuration);
  BackchannelConnectionOut record{};
  InitBackchannelResults(&record);
  std::int32_t userPolicy = 0;
  if (store.ReadUserUpdatePolicy(&userPolicy) != 0) userPolicy = 0;

  bool acquired = false;
  std::array<WCHAR, kHostUnits + 1> allUsersHost{};
  FeedsAndAccounting values = FromConfiguration(configuration);
  if (d.BackChAv != 0 && store.ReadPrinterHost(allUsersHost.data(), 1) == 0) {
    std::array<WCHAR, kHostUnits + 1> userHost{};
    const bool userHostRead = store.ReadPrinterHost(userHost.data(), 0) == 0;
    const bool allUsers = configuration.autoUpdateForAllUsers == 0 || userPolicy != 0 || !userHostRead ||
                          BoundedText(userHost) != BoundedText(allUsersHost);
    acquired = store.ReadAcquiredInformation(&record, allUsers ? 1 : 0) == 0;
    if (acquired) {
      const std::u16string_view version = BoundedText(record.printerInfo.controllerVersion);
      if (d.SupJFM != 0 && record.finisherStatus.words[5] == 2 && ControllerConfirmsFoldingAid(version)) {
        d.SupJFMAcquired = 1;
      }
      if (d.DrVer == 5 || d.DrVer == 6 || d.DrVer == 25) {
        d.ThickLines = IsVersionBelow(version, d.VondaVerMaj, d.VondaVerMin);
      }
      if (configuration.lockOptions == 0) values = FromReport(record);
    }
  }
  if (withMedia) {
    const std::vector<std::int32_t> rollSizes = RollSizeIdentifiers(record.rollSizes);
    BuildMediaList(d, values.rolls, values.trays, rollSizes, acquired ? TRUE : FALSE);
  }
  if (d.DrVer == 28 || d.DrVer == 30) d.SupJFMAcquired = 1;
  if (d.FinAv != 0) TakeFinisherWords(d, !acquired || configuration.lockOptions != 0, configuration, record);
  if (d.AdvAccAv != 0) {
    d.AcqAccountingAvailable = values.accountingAvailable;
    d.AcqAccountingEnabled = values.accountingEnabled;
    std::fill(std::begin(d.AcqHostText), std::end(d.AcqHostText), u'\0');
    const std::u16string_view host = BoundedText(allUsersHost);
    std::copy_n(host.begin(), std::min(host.size(), std::size(d.AcqHostText) - 1), d.AcqHostText);
  }
  const bool accountingActive = d.AdvAccAv != 0 && d.AcqAccountingAvailable != 0 && d.AcqAccountingEnabled == 1;
  ApplyParkbox(d, acquired, accountingActive, record.parkbox);

  BOOL colourFeelGate = TRUE;
  if (acquired && d.ColFeelAv != 0) {
    const std::u16string_view version = BoundedText(record.printerInfo.controllerVersion);
    if (!version.empty()) colourFeelGate = IsVersionTextBelow(kColourFeelVersion, version, printer);
  }
  d.AcqPrinterFlag = d.ColFeelAv != 0 ? colourFeelGate : 0;

  if (d.MediaDyn == 1) {
    ApplyMediaFoldDefinitions(d, printer, record.mediaTypes, acquired ? TRUE : FALSE);
  } else {
    FreeAcquiredMediaLists(d);
  }
  if (acquired && record.printerInfo.margin != kNotReported) {
    d.TMar = d.LMar = d.RMar = d.BMar = record.printerInfo.margin;
  }
  FreeBackchannelResults(&record);
  return TRUE;
}
