/*
 * Drives the configuration dialog variant whose folder is chosen by radio buttons, with a belt
 * combo tied to the Jiv fold. OnInitDialog reads the stored values and fills the feed and belt
 * lists. On models 18, 28 and 30 it selects the radio matching the stored folder kind, and on
 * other models it hides the folder choice. OnOK turns the radios and the belt selection back into
 * the finisher fields before StoreCommonChoices. BeltRule keeps the belt controls enabled only
 * while the Jiv fold radio is checked.
 */
#include "finishing/dravo_device_settings.h"

#include "finishing/configuration_text_ids.h"
#include "finishing/finisher_boxes.h"
#include "finishing/printer_configuration_ids.h"
#include "settings/debug_trace.h"
#include "settings/definition_keys.h"
#include "settings/printer_description.h"

namespace {

constexpr ControlTextRow kTexts[] = {
    {0, kTextConfigurationTitle},
    {IDC_BACKCHANNEL_GROUP, kTextBackChannelGroup},
    {IDC_AUTO_UPDATE, kTextAutoUpdate},
    {IDC_LOCK_OPTIONS, kTextLockOptions},
    {IDC_OPTIONS_GROUP, kTextPrinterOptions},
    {IDC_FEEDS_LABEL, kTextNumberOfFeeds},
    {IDC_FINISHERS_LABEL, kTextExternalFinishers},
    {IDC_NO_FOLDER, kTextNone},
    {IDC_VORN_FOLDER, kTextVornFolder},
    {IDC_JIV_FOLD, kTextJivFold},
    {IDC_BELTS_LABEL, kTextBelts},
    {IDOK, kTextOk},
    {IDCANCEL, kTextCancel},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_FEEDS_LABEL, u"M026324"},     {IDC_FEED_LIST, u"M026324"},   {IDC_FINISHERS_LABEL, u"M026332"},
    {IDC_NO_FOLDER, u"M026332"},       {IDC_VORN_FOLDER, u"M026332"}, {IDC_JIV_FOLD, u"M026332"},
    {IDC_DRAVO_BELT_LIST, u"M026332"}, {IDC_AUTO_UPDATE, u"M071644"}, {IDC_LOCK_OPTIONS, u"M071644"},
    {IDC_BACKCHANNEL_GROUP, u"M071644"},
};

constexpr int kOptionControls[] = {IDC_FEEDS_LABEL, IDC_FEED_LIST,   IDC_FINISHERS_LABEL,
                                   IDC_NO_FOLDER,   IDC_VORN_FOLDER, IDC_JIV_FOLD};
constexpr int kBeltControls[] = {IDC_BELTS_LABEL, IDC_DRAVO_BELT_LIST};

// Only these model codes get the folder radio buttons; any other code hides them in OnInitDialog.
bool OffersFolderChoice(std::int32_t modelCode) { return modelCode == 18 || modelCode == 28 || modelCode == 30; }

}  // namespace

BEGIN_MESSAGE_MAP(CDravoDeviceSettings, CPrinterConfigurationDialog)
  ON_BN_CLICKED(IDC_NO_FOLDER, &CDravoDeviceSettings::OnFolderChoice)
  ON_BN_CLICKED(IDC_VORN_FOLDER, &CDravoDeviceSettings::OnFolderChoice)
  ON_BN_CLICKED(IDC_JIV_FOLD, &CDravoDeviceSettings::OnFolderChoice)
END_MESSAGE_MAP()

CDravoDeviceSettings::CDravoDeviceSettings(CWnd* parent)
    : CPrinterConfigurationDialog(IDD_DRAVO_DEVICE_SETTINGS, parent, kHelpRows) {}

void CDravoDeviceSettings::DoDataExchange(CDataExchange* exchange) {
  CPrinterConfigurationDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_DRAVO_BELT_LIST, beltList_);
}

BOOL CDravoDeviceSettings::OnInitDialog() {
  DebugTrace("----->CDravoDeviceSettings::OnInitDialog call");
  CDialog::OnInitDialog();
  frame_.Read();
  frame_.SetTexts(kTexts, [this](UINT id) { return CachedText(id); });
  frame_.FillFeedList(feedList_);
  beltList_.Fill(&frame_.description(), frame_.finisher.F[kNumberOfBelts], frame_.Reported(kReportedBelts),
                 kBeltListKind, frame_.languageIndex, frame_.printer);
  if (OffersFolderChoice(ReadModelCode(frame_.printer))) {
    const std::int32_t kind = frame_.finisher.F[kFolderKind];
    // Any kind other than the Vorn or Jiv kinds, 0 included, selects the none radio.
    frame_.Check(kind == kVornFolderKind ? IDC_VORN_FOLDER : kind == kJivFoldKind ? IDC_JIV_FOLD : IDC_NO_FOLDER, true);
  } else {
    // The Jiv radio is not in this list; the hide at the end of OnInitDialog covers it.
    const int choice[] = {IDC_NO_FOLDER, IDC_VORN_FOLDER, IDC_FINISHERS_LABEL};
    frame_.ShowControls(choice, false);
  }
  frame_.ShowBackChannelState();
  const bool finishers = frame_.description().FinisherAv != 0;
  // BeltRule and the folder icon run here only when the description reports finishers, though
  // ApplyLock still runs BeltRule and shows the icon whenever Locked() is true.
  if (finishers) BeltRule();
  ApplyLock();
  if (finishers) frame_.ShowFolderIcon(true);
  frame_.FreeAcquiredLists();
  // The Jiv fold and its belts are never offered here; their stored values pass through at OK.
  const int neverOffered[] = {IDC_JIV_FOLD, IDC_BELTS_LABEL, IDC_DRAVO_BELT_LIST};
  frame_.ShowControls(neverOffered, false);
  return TRUE;
}

void CDravoDeviceSettings::ApplyLock() {
  frame_.EnableControls(kOptionControls, frame_.Locked());
  // When Locked() is false the belt controls are disabled outright and BeltRule is skipped.
  if (!frame_.Locked()) {
    frame_.EnableControls(kBeltControls, false);
    return;
  }
  BeltRule();
  frame_.ShowFolderIcon(true);
}

// Belt controls are enabled exactly when the Jiv fold radio is checked; since that radio is
// hidden, only a stored Jiv kind checks it.
void CDravoDeviceSettings::BeltRule() { frame_.EnableControls(kBeltControls, frame_.Checked(IDC_JIV_FOLD)); }

void CDravoDeviceSettings::OnFolderChoice() { BeltRule(); }

void CDravoDeviceSettings::OnOK() {
  FinisherOptions& f = frame_.finisher;
  const bool vorn = frame_.Checked(IDC_VORN_FOLDER);
  const bool jivFold = frame_.Checked(IDC_JIV_FOLD);
  // Trace: Vorn checked gives kFolder 1 and the Vorn kind. None checked, or no radio on models
  // without the choice, gives 0 and 0.
  f.F[kFolder] = vorn || jivFold ? 1 : 0;
  f.F[kFolderKind] = jivFold ? kJivFoldKind : vorn ? kVornFolderKind : 0;
  std::uint32_t belts = 0;
  // A failed selection read stores 0 belts rather than keeping the previous count.
  f.F[kNumberOfBelts] = beltList_.SelectedValue(&belts) ? static_cast<std::int32_t>(belts) : 0;
  if (!StoreCommonChoices()) return;
  CDialog::OnOK();
}
