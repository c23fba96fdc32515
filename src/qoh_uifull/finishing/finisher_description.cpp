/*
 * Builds the text that describes a printer's stored configuration and copies it into a caller's
 * wide-character buffer. GetFinisherDescr reads the stored configuration and the model values.
 * ComposeFinisherDescription adds the accounting, feed and finisher parts. FinisherLines and
 * AddFolder turn the finisher fields into one tab-indented line per item. Texts come from
 * ConfigurationText in the given language, some with an English fallback.
 */
#include "finishing/finisher_description.h"

#include <algorithm>

#include "finishing/configuration_text_ids.h"
#include "finishing/configuration_texts.h"
#include "finishing/finisher_fields.h"
#include "settings/debug_trace.h"
#include "settings/definition_keys.h"
#include "settings/registry_operations.h"
#include "ui/afxwin.h"

namespace {

// The finisher lines: one item a line, each after a tab.
class FinisherItems {
 public:
  // Each Add appends a tab, the item and a newline; for example, adding items A and B yields
  // "\tA\n\tB\n".
  FinisherItems(int languageIndex, HANDLE printer) : languageIndex_(languageIndex), printer_(printer) {}

  std::u16string Text(UINT id) const { return ConfigurationText(id, languageIndex_, printer_); }
  void Add(const std::u16string& item) { lines_ += u"\t" + item + u"\n"; }
  void Add(UINT id) { Add(Text(id)); }
  const std::u16string& lines() const { return lines_; }

 private:
  int languageIndex_;
  HANDLE printer_;
  std::u16string lines_;
};

// A Vorn folder with its capabilities, for the models that configure them.
std::u16string VornFolderWithCapabilities(std::int32_t capabilities, const FinisherItems& items) {
  std::u16string item = items.Text(kTextVornFolder);
  const auto detail = [&](UINT id) { item += u" (" + items.Text(id) + u")"; };
  const auto addition = [&](UINT id) { item += u"\n\t\t + " + items.Text(id); };
  // A non-integrated folder shows only that detail and ignores the other bits. An integrated one
  // shows full fold or first fold only, and each extra capability goes on its own line starting
  // with two tabs and a plus.
  if (!(capabilities & kFolderIntegrated)) {
    detail(kTextNonIntegrated);
  } else if (capabilities & kFolderFullFold) {
    detail(kTextFullFoldCapable);
    if (capabilities & kFolderReinforcement) addition(kTextReinforcementUnit);
    if (capabilities & kFolderSwitchableCrossfold) addition(kTextSwitchableCrossfold);
  } else {
    detail(kTextFirstFoldOnly);
    if (capabilities & kFolderNarrowFolding) addition(kTextNarrowFolding);
  }
  return item;
}

void AddFolder(const FinisherOptions& options, std::int32_t modelCode, FinisherItems& items) {
  const std::int32_t* f = options.F;
  // Capability models show the Vorn folder's capability bits and list the reinforcement unit among
  // them.
  const bool capabilityModel = HasVornFolderCapabilities(modelCode);
  switch (f[kFolderKind]) {
    case kVornFolderKind:
      items.Add(capabilityModel ? VornFolderWithCapabilities(f[kFolderCapabilities], items)
                                : items.Text(kTextVornFolder));
      break;
    case kJivFoldKind:
      items.Add(kTextJivFold);
      break;
    // Any kind other than Vorn or Jiv, 0 included, is listed as a plain folder.
    default:
      items.Add(kTextFolder);
      break;
  }
  // The capability models list their reinforcement unit with the folder's capabilities.
  if (f[kReinforcementUnit] == 1 && !capabilityModel) items.Add(kTextReinforcementUnit);
  // Belts are listed only with a count above 0 and a non-Vorn kind, and the punching unit only
  // under the belts; for example, 3 belts with a Jiv fold gives the belt line and then, if fitted,
  // the punching line.
  if (f[kNumberOfBelts] > 0 && f[kFolderKind] != kVornFolderKind) {
    items.Add(items.Text(kTextNumberOfBelts) + u": " + DecimalText(f[kNumberOfBelts]));
    if (f[kPunchingUnit] == 1) items.Add(kTextPunchingUnit);
  }
}

std::u16string FinisherLines(const FinisherOptions& options, const DescriptionModel& model, int languageIndex,
                             HANDLE printer) {
  const std::int32_t* f = options.F;
  FinisherItems items(languageIndex, printer);
  if (f[kIntegratedReceivingTray] == 1) items.Add(kTextIntegratedReceivingTray);
  if (f[kTwoTrayStacker] == 1) items.Add(kTextTwoTrayStacker);
  if (f[kLowerOutputTray] == 1) items.Add(kTextLowerOutputTray);
  if (f[kCopyDeliveryTray] == 1) {
    // Model 23 names this tray as the lower receiving tray.
    items.Add(model.modelCode == 23
                  ? ConfigurationText(kTextLowerReceivingTray, u"Lower Receiving Tray", languageIndex, printer)
                  : ConfigurationText(kTextCopyDeliveryTray, u"Copy Delivery Tray", languageIndex, printer));
  }
  if (f[kTopDeliveryTray] == 1) items.Add(kTextTopDeliveryTray);
  if (f[kFolder] == 1) AddFolder(options, model.modelCode, items);
  // The kFolderKind field counts too, so a stored kind with kFolder 0 still prevents the None
  // line.
  const bool nothingFitted = f[kIntegratedReceivingTray] == 0 && f[kCopyDeliveryTray] == 0 && f[kFolder] == 0 &&
                             f[kLowerOutputTray] == 0 && f[kTwoTrayStacker] == 0 && f[kTopDeliveryTray] == 0 &&
                             f[kFolderKind] == 0;
  // A copy delivery tray that is part of the model's fixed finishers leaves the external ones at none.
  const bool fixedCopyTray = f[kCopyDeliveryTray] == 1 && (model.finisherAlwaysPresent & (4 | 32)) != 0;
  if (nothingFitted || fixedCopyTray) items.Add(kTextNone);
  return items.lines();
}

}  // namespace

DescriptionModel ReadDescriptionModel(HANDLE printer) {
  return {ReadModelCode(printer), ReadJobInfInDmKey(printer), ReadFinisherAlwaysPresentKey(printer)};
}

PrinterConfiguration ReadStoredConfiguration(HANDLE printer) {
  PrinterConfiguration configuration{};
  // Initial values are set first, so fields the registry read leaves alone keep them.
  InitPrinterConfiguration(&configuration);
  CRegistryOperations(printer).ReadPrinterConfiguration(&configuration);
  return configuration;
}

std::u16string ComposeFinisherDescription(const PrinterConfiguration& configuration, const DescriptionModel& model,
                                          int feeds, int finishers, int languageIndex, HANDLE printer) {
  const auto fallbackText = [&](UINT id, const char16_t* fallback) {
    return ConfigurationText(id, fallback, languageIndex, printer);
  };
  std::u16string text;
  // The accounting part appears only when it is available and jobInfoInDevMode is 0.
  if (configuration.advancedAccountingAvailable != 0 && model.jobInfoInDevMode == 0) {
    text += u"\n  " + fallbackText(kTextAdvancedAccounting, u"Advanced Accounting") + u":\n\t";
    text += configuration.advancedAccountingEnabled == 1 ? fallbackText(kTextOn, u"On") : fallbackText(kTextOff, u"Off");
    text += u"\n  ";
  }
  if (feeds > 0) {
    const FeedConfig& feedConfig = configuration.feedConfig;
    text += u"\n  " + fallbackText(kTextFeedDefinition, u"Feed definition") + u":\n\t";
    text += FeedConfigurationText(feedConfig.rolls, feedConfig.trays, languageIndex, printer);
  }
  if (finishers != 0) {
    text += u"\n\n  " + ConfigurationText(kTextExternalFinishers, languageIndex, printer) + u":\n";
    text += FinisherLines(configuration.finisherOptions, model, languageIndex, printer);
  }
  return text;
}

DLLEXPORT void GetFinisherDescr(HANDLE printer, int feeds, int finishers, WCHAR* description, unsigned languageIndex) {
  // MFC's module state switch lets this exported entry use the module's own resources.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->GetFinisherDescr call");
  // A null handle or buffer returns without writing anything.
  if (!printer || !description) return;
  const std::u16string text = ComposeFinisherDescription(ReadStoredConfiguration(printer), ReadDescriptionModel(printer),
                                                         feeds, finishers, static_cast<int>(languageIndex), printer);
  // For example, a 620-character text keeps 499 characters with the terminator at index 499;
  // shorter texts are copied whole.
  const std::size_t kept = std::min<std::size_t>(text.size(), kDescriptionChars - 1);
  std::copy_n(text.begin(), kept, description);
  description[kept] = u'\0';
}
