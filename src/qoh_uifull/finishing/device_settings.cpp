/*
 * Runs the finisher configuration dialog. OnInitDialog reads the printer's stored and reported
 * data through the frame, labels the controls and fills the feed and belt lists. It then applies
 * the visibility, folder, feed and exclusivity rules before enabling the options by the lock.
 * Clicks keep the frame's working finisher flags in step with the boxes and redraw the
 * reinforcement and punching icons. OK reads every box again into those flags and stores them, and
 * the dialog closes only when that succeeds.
 */
#include "finishing/device_settings.h"

#include <iterator>

#include "finishing/configuration_text_ids.h"
#include "finishing/configuration_texts.h"
#include "finishing/finisher_boxes.h"
#include "finishing/printer_configuration_ids.h"
#include "settings/debug_trace.h"
#include "settings/printer_description.h"

namespace {

// Row 0 sets the dialog title, and each other row gives a control its translated text; a missing
// translation leaves the template's text.
constexpr ControlTextRow kTexts[] = {
    {0, kTextConfigurationTitle},
    {IDC_BACKCHANNEL_GROUP, kTextBackChannelGroup},
    {IDC_AUTO_UPDATE, kTextAutoUpdate},
    {IDC_LOCK_OPTIONS, kTextLockOptions},
    {IDC_OPTIONS_GROUP, kTextPrinterOptions},
    {IDC_ACCOUNTING_LABEL, kTextAccounting},
    {IDC_ADVANCED_ACCOUNTING, kTextAdvancedAccounting},
    {IDC_FEEDS_LABEL, kTextNumberOfFeeds},
    {IDC_FINISHERS_LABEL, kTextExternalFinishers},
    {IDC_RECEIVING_TRAY, kTextIntegratedReceivingTray},
    {IDC_COPY_DELIVERY_TRAY, kTextCopyDeliveryTray},
    {IDC_TWO_TRAY_STACKER, kTextTwoTrayStacker},
    {IDC_LOWER_OUTPUT_TRAY, kTextLowerOutputTray},
    {IDC_FOLDER, kTextFolder},
    {IDC_REINFORCEMENT_UNIT, kTextReinforcementUnit},
    {IDC_BELTS_LABEL, kTextBelts},
    {IDC_PUNCHING_UNIT, kTextPunchingUnit},
    {IDOK, kTextOk},
    {IDCANCEL, kTextCancel},
};

// Controls that share a topic string open the same help topic, and the table goes to the base
// class in the constructor.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_FEEDS_LABEL, u"M026324"},         {IDC_FEED_LIST, u"M026324"},        {IDC_FINISHERS_LABEL, u"M026332"},
    {IDC_RECEIVING_TRAY, u"M026332"},      {IDC_COPY_DELIVERY_TRAY, u"M026332"}, {IDC_TWO_TRAY_STACKER, u"M026332"},
    {IDC_LOWER_OUTPUT_TRAY, u"M026332"},   {IDC_FOLDER, u"M026332"},           {IDC_REINFORCEMENT_UNIT, u"M026334"},
    {IDC_BELT_LIST, u"M026334"},           {IDC_BELTS_LABEL, u"M026334"},      {IDC_PUNCHING_UNIT, u"M026334"},
    {IDC_ACCOUNTING_LABEL, u"M026339"},    {IDC_ACCOUNTING_ICON, u"M026339"},  {IDC_ADVANCED_ACCOUNTING, u"M026339"},
    {IDC_AUTO_UPDATE, u"M071644"},         {IDC_LOCK_OPTIONS, u"M071644"},     {IDC_BACKCHANNEL_GROUP, u"M071644"},
};

// ApplyLock switches all of these controls on or off as one group.
constexpr int kOptionControls[] = {IDC_ACCOUNTING_LABEL,   IDC_ADVANCED_ACCOUNTING, IDC_FEEDS_LABEL,
                                   IDC_FEED_LIST,          IDC_FINISHERS_LABEL,     IDC_RECEIVING_TRAY,
                                   IDC_COPY_DELIVERY_TRAY, IDC_TWO_TRAY_STACKER,    IDC_LOWER_OUTPUT_TRAY,
                                   IDC_FOLDER,             IDC_REINFORCEMENT_UNIT,  IDC_BELTS_LABEL,
                                   IDC_BELT_LIST,          IDC_PUNCHING_UNIT};

constexpr int kUnitIcons[] = {IDC_RECEIVING_TRAY_ICON, IDC_COPY_DELIVERY_TRAY_ICON, IDC_STACKER_ICON,
                              IDC_FOLDER_ICON,         IDC_REINFORCEMENT_ICON,      IDC_PUNCHING_ICON};

constexpr int kReinforcementControls[] = {IDC_REINFORCEMENT_UNIT, IDC_BELTS_LABEL, IDC_BELT_LIST};

}  // namespace

// The range covers every id from IDC_RECEIVING_TRAY to IDC_FOLDER, and OnFinisherClicked acts only
// on ids found in kFinisherBoxes.
BEGIN_MESSAGE_MAP(CDeviceSettings, CPrinterConfigurationDialog)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_RECEIVING_TRAY, IDC_FOLDER, &CDeviceSettings::OnFinisherClicked)
  ON_BN_CLICKED(IDC_REINFORCEMENT_UNIT, &CDeviceSettings::OnReinforcementOrPunchClicked)
  ON_BN_CLICKED(IDC_PUNCHING_UNIT, &CDeviceSettings::OnReinforcementOrPunchClicked)
  ON_BN_CLICKED(IDC_ADVANCED_ACCOUNTING, &CDeviceSettings::OnAccountingClicked)
  ON_CBN_SELCHANGE(IDC_BELT_LIST, &CDeviceSettings::OnBeltSelected)
END_MESSAGE_MAP()

CDeviceSettings::CDeviceSettings(CWnd* parent) : CPrinterConfigurationDialog(IDD_DEVICE_SETTINGS, parent, kHelpRows) {}

void CDeviceSettings::DoDataExchange(CDataExchange* exchange) {
  CPrinterConfigurationDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_BELT_LIST, beltList_);
}

BOOL CDeviceSettings::OnInitDialog() {
  DebugTrace("----->CDeviceSettings::OnInitDialog call");
  CDialog::OnInitDialog();
  // Read has to run first, because the description, the working flags and the reported words used
  // below all come from it.
  frame_.Read();
  frame_.SetTexts(kTexts, [this](UINT id) { return ConfigurationText(id, frame_.languageIndex, frame_.printer); });
  frame_.FillFeedList(feedList_);
  // Selects the stored belt count and marks the count the printer reported.
  beltList_.Fill(&frame_.description(), frame_.finisher.F[kNumberOfBelts], frame_.Reported(kReportedBelts),
                 kBeltListKind, frame_.languageIndex, frame_.printer);
  RefreshFinishers();
  FeedRule();
  ShowAccounting();
  frame_.ShowBackChannelState();
  // A stored combination that the model's exclusivities forbid is set right as the dialog opens.
  for (const int box : {IDC_FOLDER, IDC_RECEIVING_TRAY, IDC_COPY_DELIVERY_TRAY, IDC_TWO_TRAY_STACKER,
                        IDC_LOWER_OUTPUT_TRAY}) {
    if (frame_.Checked(box)) Exclusivity(box);
  }
  // ApplyLock runs after the rules so that, while the options are locked, it can run them again on
  // top of its blanket enabling.
  ApplyLock();
  frame_.FreeAcquiredLists();
  return TRUE;
}

void CDeviceSettings::ApplyLock() {
  // Enables all options while the lock is held. That blanket enable would undo the greying of
  // always-present units and the folder rule, so those rules run again afterwards.
  frame_.EnableControls(kOptionControls, frame_.Locked());
  if (!frame_.Locked()) return;
  RefreshFinishers();
  FeedRule();
  ShowAccounting();
}

void CDeviceSettings::RefreshFinishers() {
  const PrinterDescription& d = frame_.description();
  for (const FinisherBox& box : kFinisherBoxes) {
    const int ids[] = {box.id};
    // A bit set in both FinisherAvailabilty and FinisherAlwaysPresent gives a box that is shown,
    // checked by its working flag and greyed.
    const bool offered = (d.FinisherAvailabilty & box.bit) != 0;
    frame_.ShowControls(ids, offered);
    frame_.EnableControls(ids, (d.FinisherAlwaysPresent & box.bit) == 0);
    if (offered) frame_.Check(box.id, frame_.finisher.F[box.field] != 0);
  }
  const int punch[] = {IDC_PUNCHING_UNIT};
  frame_.ShowControls(punch, d.PunchAv != 0);
  frame_.ShowControls(kReinforcementControls, d.ReinfAv != 0);
  // Every unit icon is hidden here, and ShowFinisherIcons then shows only those that apply.
  frame_.ShowControls(kUnitIcons, false);
  if (d.PunchAv != 0) frame_.Check(IDC_PUNCHING_UNIT, frame_.finisher.F[kPunchingUnit] != 0);
  if (d.ReinfAv != 0) frame_.Check(IDC_REINFORCEMENT_UNIT, frame_.finisher.F[kReinforcementUnit] != 0);
  FolderRule();
  ShowFinisherIcons();
}

void CDeviceSettings::FeedRule() {
  // With no feed configurations the label and list are hidden and the printer picture takes their
  // place; with some they are only enabled, not shown again.
  const bool feeds = frame_.description().MaxNbOfFeeds > 0;
  const int feedControls[] = {IDC_FEEDS_LABEL, IDC_FEED_LIST};
  const int picture[] = {IDC_PRINTER_PICTURE};
  if (feeds) {
    frame_.EnableControls(feedControls, true);
  } else {
    frame_.ShowControls(feedControls, false);
    frame_.ShowControls(picture, true);
  }
}

void CDeviceSettings::ShowAccounting() { frame_.ShowAccounting(frame_.description().AdvAccAv != 0); }

void CDeviceSettings::FolderRule() {
  // Reinforcement and belts need the folder, and punching needs the folder plus at least one belt,
  // so folder on with belts 0 leaves punching greyed.
  const bool folder = frame_.finisher.F[kFolder] != 0;
  frame_.EnableControls(kReinforcementControls, folder);
  if (frame_.description().PunchAv != 0) {
    const int punch[] = {IDC_PUNCHING_UNIT};
    frame_.EnableControls(punch, folder && frame_.finisher.F[kNumberOfBelts] != 0);
  }
}

void CDeviceSettings::ShowFinisherIcons() {
  const PrinterDescription& d = frame_.description();
  const auto fixed = [&d](std::int32_t bit) { return (d.FinisherAlwaysPresent & bit) != 0; };
  // The receiving tray icon depends only on the model offering the tray, not on a printer report.
  frame_.ShowIcon(IDC_RECEIVING_TRAY_ICON,
                  (d.FinisherAvailabilty & kReceivingTrayBit) ? ConfigurationFrame::UnitIcon(fixed(kReceivingTrayBit)) : 0);
  const auto reportedUnit = [&](int iconId, ReportedWord word, std::int32_t bit) {
    // The copy delivery tray and stacker icons need both a printer report and the model's
    // availability bit.
    const bool shown = frame_.Reported(word) != 0 && (d.FinisherAvailabilty & bit) != 0;
    frame_.ShowIcon(iconId, shown ? ConfigurationFrame::UnitIcon(fixed(bit)) : 0);
  };
  reportedUnit(IDC_COPY_DELIVERY_TRAY_ICON, kReportedCopyDeliveryTray, kCopyDeliveryTrayBit);
  reportedUnit(IDC_STACKER_ICON, kReportedStacker, kTwoTrayStackerBit);
  frame_.ShowFolderIcon(false);
  ShowReinforcementAndPunchingIcons();
}

void CDeviceSettings::ShowReinforcementAndPunchingIcons() {
  const PrinterDescription& d = frame_.description();
  const bool folder = frame_.finisher.F[kFolder] != 0;
  const std::int32_t belts = frame_.finisher.F[kNumberOfBelts];
  const bool reinforcement = frame_.Reported(kReportedReinforcementUnit) != 0 && d.ReinfAv != 0;
  // The icon is shown only when the unit is reported and available; it is IDI_PRINTER_REPORTED
  // while the folder flag is set and IDI_PRINTER_FIXED otherwise.
  frame_.ShowIcon(IDC_REINFORCEMENT_ICON, !reinforcement ? 0 : folder ? IDI_PRINTER_REPORTED : IDI_PRINTER_FIXED);
  const bool punch = frame_.Reported(kReportedPunchingUnit) != 0 && d.PunchAv != 0 && belts >= 0;
  // Punching also needs a belt count of at least 0, and it gets IDI_PRINTER_REPORTED only with the
  // folder and at least one belt.
  frame_.ShowIcon(IDC_PUNCHING_ICON, !punch ? 0 : folder && belts > 0 ? IDI_PRINTER_REPORTED : IDI_PRINTER_FIXED);
}

void CDeviceSettings::Exclusivity(int boxId) {
  const PrinterDescription& d = frame_.description();
  std::int32_t bit = 0;
  // An id that is not in kFinisherBoxes leaves bit at 0, so the check below returns at once.
  for (const FinisherBox& box : kFinisherBoxes) {
    if (box.id == boxId) bit = box.bit;
  }
  if ((d.FinisherDependencies & bit) == 0) return;
  // Unchecks and zeroes every box in the mask except the clicked one.
  const auto clearOthers = [&](std::int32_t mask) {
    for (const FinisherBox& other : kFinisherBoxes) {
      if (other.id == boxId || (mask & other.bit) == 0) continue;
      frame_.Check(other.id, false);
      frame_.finisher.F[other.field] = 0;
    }
  };
  // Example: the dependencies are folder, stacker and tray, and only the folder is exclusive.
  // Checking the stacker clears the folder and stops there. Checking the folder clears no other
  // exclusive box, and then, because the folder itself is exclusive, clears the stacker and the
  // tray.
  clearOthers(d.FisnisherExclusivities);
  if (d.FisnisherExclusivities & bit) clearOthers(d.FinisherDependencies);
}

void CDeviceSettings::OnFinisherClicked(UINT id) {
  for (const FinisherBox& box : kFinisherBoxes) {
    if (box.id != static_cast<int>(id)) continue;
    // Only a box that became checked triggers the exclusivity rule; unchecking a box just clears
    // its flag.
    frame_.finisher.F[box.field] = frame_.Checked(box.id) ? 1 : 0;
    if (frame_.finisher.F[box.field]) Exclusivity(box.id);
  }
  FolderRule();
  ShowReinforcementAndPunchingIcons();
}

void CDeviceSettings::OnReinforcementOrPunchClicked() {
  // Both flags are read again on either click, so one handler serves the two boxes.
  frame_.finisher.F[kReinforcementUnit] = frame_.Checked(IDC_REINFORCEMENT_UNIT) ? 1 : 0;
  frame_.finisher.F[kPunchingUnit] = frame_.Checked(IDC_PUNCHING_UNIT) ? 1 : 0;
}

void CDeviceSettings::OnAccountingClicked() { frame_.OnAccountingClicked(); }

void CDeviceSettings::OnBeltSelected() {
  std::uint32_t value = 0;
  // The low 16 bits are the count; with no selection the flag keeps its value, but the rules and
  // icons are still refreshed.
  if (beltList_.SelectedValue(&value)) frame_.finisher.F[kNumberOfBelts] = static_cast<std::int32_t>(value & 0xFFFF);
  FolderRule();
  ShowReinforcementAndPunchingIcons();
}

void CDeviceSettings::OnOK() {
  FinisherOptions& f = frame_.finisher;
  // Every flag is read from the controls again, so the stored values match what the boxes show.
  for (const FinisherBox& box : kFinisherBoxes) f.F[box.field] = frame_.Checked(box.id) ? 1 : 0;
  f.F[kReinforcementUnit] = frame_.Checked(IDC_REINFORCEMENT_UNIT) ? 1 : 0;
  f.F[kPunchingUnit] = frame_.Checked(IDC_PUNCHING_UNIT) ? 1 : 0;
  std::uint32_t belts = 0;
  if (beltList_.SelectedValue(&belts)) f.F[kNumberOfBelts] = static_cast<std::int32_t>(belts & 0xFFFF);
  frame_.configuration.advancedAccountingEnabled = frame_.Checked(IDC_ADVANCED_ACCOUNTING) ? 1 : 0;
  // A false answer returns before CDialog::OnOK, so the dialog stays open.
  if (!StoreCommonChoices()) return;
  frame_.FreeAcquiredLists();
  CDialog::OnOK();
}
