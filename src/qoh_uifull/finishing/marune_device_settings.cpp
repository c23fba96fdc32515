/*
 * Runs the configuration dialog for printers with the integrated Vorn folder. OnInitDialog labels
 * the controls in the printer's language and adds each variant's name to its radio button. It
 * turns the finisher's folder kind and capabilities into one checked variant with its option
 * boxes, then enables controls by variant and lock. Clicking a variant re-runs OptionRule. OnOK
 * turns the checked variant and boxes back into the folder, kind and capabilities fields before
 * the common part writes the configuration; when that write fails, the dialog stays open.
 */
#include "finishing/marune_device_settings.h"

#include "finishing/configuration_text_ids.h"
#include "finishing/finisher_fields.h"
#include "finishing/printer_configuration_ids.h"
#include "settings/debug_trace.h"
#include "settings/definition_keys.h"
#include "settings/printer_description.h"

namespace {

// Control 0 carries the dialog title. All three Vorn variant buttons get the same folder text
// here; AppendVariant then tells them apart.
constexpr ControlTextRow kTexts[] = {
    {0, kTextConfigurationTitle},
    {IDC_BACKCHANNEL_GROUP, kTextBackChannelGroup},
    {IDC_AUTO_UPDATE, kTextAutoUpdate},
    {IDC_LOCK_OPTIONS, kTextLockOptions},
    {IDC_OPTIONS_GROUP, kTextPrinterOptions},
    {IDC_FEEDS_LABEL, kTextNumberOfFeeds},
    {IDC_FINISHERS_LABEL, kTextExternalFinishers},
    {IDC_NO_FOLDER, kTextNone},
    {IDC_VORN_NOT_INTEGRATED, kTextVornFolder},
    {IDC_VORN_FIRST_FOLD, kTextVornFolder},
    {IDC_VORN_FULL_FOLD, kTextVornFolder},
    {IDC_VORN_NARROW_FOLDING, kTextNarrowFolding},
    {IDC_VORN_REINFORCEMENT, kTextReinforcementUnit},
    {IDC_VORN_SWITCHABLE_CROSSFOLD, kTextSwitchableCrossfold},
    {IDOK, kTextOk},
    {IDCANCEL, kTextCancel},
};

// Every folder variant and option shares one topic. Controls with no row here, such as IDOK or the
// options group, open no help.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_FEEDS_LABEL, u"M026324"},          {IDC_FEED_LIST, u"M026324"},
    {IDC_FINISHERS_LABEL, u"M026332"},      {IDC_NO_FOLDER, u"M026332"},
    {IDC_VORN_NOT_INTEGRATED, u"M026332"},  {IDC_VORN_FIRST_FOLD, u"M026332"},
    {IDC_VORN_FULL_FOLD, u"M026332"},       {IDC_VORN_NARROW_FOLDING, u"M026332"},
    {IDC_VORN_REINFORCEMENT, u"M026332"},   {IDC_VORN_SWITCHABLE_CROSSFOLD, u"M026332"},
    {IDC_AUTO_UPDATE, u"M071644"},          {IDC_LOCK_OPTIONS, u"M071644"},
    {IDC_BACKCHANNEL_GROUP, u"M071644"},
};

// These controls follow the lock alone. The two arrays below also depend on which variant is
// checked.
constexpr int kOptionControls[] = {IDC_FEEDS_LABEL,         IDC_FEED_LIST,       IDC_FINISHERS_LABEL, IDC_NO_FOLDER,
                                   IDC_VORN_NOT_INTEGRATED, IDC_VORN_FIRST_FOLD, IDC_VORN_FULL_FOLD};
constexpr int kFirstFoldOptions[] = {IDC_VORN_NARROW_FOLDING};
constexpr int kFullFoldOptions[] = {IDC_VORN_REINFORCEMENT, IDC_VORN_SWITCHABLE_CROSSFOLD};

}  // namespace

// Only the four folder radio buttons are routed here; clicking an option box does not re-run the
// enable rule.
BEGIN_MESSAGE_MAP(CMaruneDeviceSettings, CPrinterConfigurationDialog)
  ON_BN_CLICKED(IDC_NO_FOLDER, &CMaruneDeviceSettings::OnFolderChoice)
  ON_BN_CLICKED(IDC_VORN_NOT_INTEGRATED, &CMaruneDeviceSettings::OnFolderChoice)
  ON_BN_CLICKED(IDC_VORN_FIRST_FOLD, &CMaruneDeviceSettings::OnFolderChoice)
  ON_BN_CLICKED(IDC_VORN_FULL_FOLD, &CMaruneDeviceSettings::OnFolderChoice)
END_MESSAGE_MAP()

CMaruneDeviceSettings::CMaruneDeviceSettings(CWnd* parent)
    : CPrinterConfigurationDialog(IDD_MARUNE_DEVICE_SETTINGS, parent, kHelpRows) {}

// Appends " (variant)" to the text the button already shows, so it must run after SetTexts and
// only once per button. For example, "Vorn folder" with the full-fold text gives "Vorn folder
// (Full fold capable)", as the exports test expects in English.
void CMaruneDeviceSettings::AppendVariant(int buttonId, UINT variantId) {
  CString text;
  GetDlgItemText(buttonId, text);
  const std::u16string variant = std::u16string(text.GetString()) + u" (" + CachedText(variantId) + u")";
  SetDlgItemText(buttonId, variant.c_str());
}

BOOL CMaruneDeviceSettings::OnInitDialog() {
  DebugTrace("----->CMaruneDeviceSettings::OnInitDialog call");
  // The base OnInitDialog runs DoDataExchange, which attaches feedList_ before FillFeedList uses
  // it below.
  CDialog::OnInitDialog();
  frame_.Read();
  frame_.SetTexts(kTexts, [this](UINT id) { return CachedText(id); });
  AppendVariant(IDC_VORN_NOT_INTEGRATED, kTextNonIntegrated);
  AppendVariant(IDC_VORN_FIRST_FOLD, kTextFirstFoldOnly);
  AppendVariant(IDC_VORN_FULL_FOLD, kTextFullFoldCapable);
  frame_.FillFeedList(feedList_);
  // The branches run in order, so the integrated bit is tested before full fold. Capabilities 4
  // without bit 1 therefore shows "not integrated". Capabilities 15 (1|2|4|8) shows full fold with
  // reinforcement checked and crossfold unchecked. A kind other than 0 or the Vorn kind checks no
  // button.
  if (HasVornFolderCapabilities(ReadModelCode(frame_.printer))) {
    const std::int32_t kind = frame_.finisher.F[kFolderKind];
    const std::int32_t capabilities = frame_.finisher.F[kFolderCapabilities];
    if (kind == 0) {
      frame_.Check(IDC_NO_FOLDER, true);
    } else if (kind == kVornFolderKind && !(capabilities & kFolderIntegrated)) {
      frame_.Check(IDC_VORN_NOT_INTEGRATED, true);
    } else if (kind == kVornFolderKind && (capabilities & kFolderFullFold)) {
      frame_.Check(IDC_VORN_FULL_FOLD, true);
      frame_.Check(IDC_VORN_REINFORCEMENT, (capabilities & kFolderReinforcement) != 0);
      frame_.Check(IDC_VORN_SWITCHABLE_CROSSFOLD, (capabilities & kFolderSwitchableCrossfold) != 0);
    } else if (kind == kVornFolderKind) {
      frame_.Check(IDC_VORN_FIRST_FOLD, true);
      frame_.Check(IDC_VORN_NARROW_FOLDING, (capabilities & kFolderNarrowFolding) != 0);
    }
  }
  frame_.ShowBackChannelState();
  const bool finishers = frame_.description().FinisherAv != 0;
  // ApplyLock runs after OptionRule, so its enable states are the ones that remain.
  if (finishers) OptionRule();
  ApplyLock();
  if (finishers) frame_.ShowFolderIcon(true);
  frame_.FreeAcquiredLists();
  return TRUE;
}

// The lock state is passed as the enable flag. Each variant's options also need their variant
// checked.
void CMaruneDeviceSettings::ApplyLock() {
  const bool locked = frame_.Locked();
  frame_.EnableControls(kOptionControls, locked);
  frame_.EnableControls(kFirstFoldOptions, locked && frame_.Checked(IDC_VORN_FIRST_FOLD));
  frame_.EnableControls(kFullFoldOptions, locked && frame_.Checked(IDC_VORN_FULL_FOLD));
  if (locked) frame_.ShowFolderIcon(true);
}

// Enables each variant's options only while that variant is checked, whatever the lock state.
void CMaruneDeviceSettings::OptionRule() {
  frame_.EnableControls(kFirstFoldOptions, frame_.Checked(IDC_VORN_FIRST_FOLD));
  frame_.EnableControls(kFullFoldOptions, frame_.Checked(IDC_VORN_FULL_FOLD));
}

void CMaruneDeviceSettings::OnFolderChoice() { OptionRule(); }

// The option boxes of an unchecked variant are ignored. First fold stores 3 (1|2), or 19 with
// narrow folding. Full fold stores 7 (1|2|4), or up to 47 with both options. A Vorn folder that is
// not integrated stores 0.
void CMaruneDeviceSettings::OnOK() {
  FinisherOptions& f = frame_.finisher;
  if (frame_.Checked(IDC_NO_FOLDER)) {
    f.F[kFolder] = 0;
    f.F[kFolderKind] = 0;
    f.F[kFolderCapabilities] = 0;
  } else {
    f.F[kFolder] = 1;
    f.F[kFolderKind] = kVornFolderKind;
    std::int32_t capabilities = 0;
    if (frame_.Checked(IDC_VORN_FIRST_FOLD)) {
      capabilities = kFolderIntegrated | kFolderFirstFold;
      if (frame_.Checked(IDC_VORN_NARROW_FOLDING)) capabilities |= kFolderNarrowFolding;
    } else if (frame_.Checked(IDC_VORN_FULL_FOLD)) {
      capabilities = kFolderIntegrated | kFolderFirstFold | kFolderFullFold;
      if (frame_.Checked(IDC_VORN_REINFORCEMENT)) capabilities |= kFolderReinforcement;
      if (frame_.Checked(IDC_VORN_SWITCHABLE_CROSSFOLD)) capabilities |= kFolderSwitchableCrossfold;
    }
    f.F[kFolderCapabilities] = capabilities;
  }
  // On a failed write the dialog stays open, but the finisher fields set above remain in the
  // frame.
  if (!StoreCommonChoices()) return;
  CDialog::OnOK();
}
