/*
 * Drives a printer configuration dialog that shows the back-channel group, advanced accounting,
 * the feed list and a folder or top delivery tray check box. OnInitDialog reads the stored values
 * through frame_, fills the texts and the feed list, then applies the folder rule and the lock.
 * OnOK writes the boxes back before StoreCommonChoices decides whether the dialog closes. The
 * folder rule runs at start and again from ApplyLock whenever Locked() is true.
 */
#include "finishing/device_settings_wo_finishers.h"

#include "finishing/configuration_text_ids.h"
#include "finishing/finisher_fields.h"
#include "finishing/printer_configuration_ids.h"
#include "settings/debug_trace.h"
#include "settings/printer_description.h"

namespace {

// The row with id 0 pairs with the title text rather than with a control.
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
    {IDC_FOLDER, kTextFolder},
    {IDC_TOP_DELIVERY_TRAY, kTextTopDeliveryTray},
    {IDOK, kTextOk},
    {IDCANCEL, kTextCancel},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_FEEDS_LABEL, u"M026324"},      {IDC_FEED_LIST, u"M026324"},           {IDC_FINISHERS_LABEL, u"M026332"},
    {IDC_FOLDER, u"M026332"},           {IDC_TOP_DELIVERY_TRAY, u"M026332"},   {IDC_ACCOUNTING_LABEL, u"M026339"},
    {IDC_ACCOUNTING_ICON, u"M026339"},  {IDC_ADVANCED_ACCOUNTING, u"M026339"}, {IDC_AUTO_UPDATE, u"M071644"},
    {IDC_LOCK_OPTIONS, u"M071644"},     {IDC_BACKCHANNEL_GROUP, u"M071644"},
};

// The controls that ApplyLock enables or disables together.
constexpr int kOptionControls[] = {IDC_ACCOUNTING_LABEL, IDC_ADVANCED_ACCOUNTING, IDC_FEEDS_LABEL,      IDC_FEED_LIST,
                                   IDC_FINISHERS_LABEL,  IDC_FOLDER,              IDC_TOP_DELIVERY_TRAY};

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceSettingswoFinishers, CPrinterConfigurationDialog)
  ON_BN_CLICKED(IDC_FOLDER, &CDeviceSettingswoFinishers::OnFolderClicked)
  ON_BN_CLICKED(IDC_TOP_DELIVERY_TRAY, &CDeviceSettingswoFinishers::OnTopDeliveryTrayClicked)
  ON_BN_CLICKED(IDC_ADVANCED_ACCOUNTING, &CDeviceSettingswoFinishers::OnAccountingClicked)
END_MESSAGE_MAP()

CDeviceSettingswoFinishers::CDeviceSettingswoFinishers(CWnd* parent, UINT templateId)
    : CPrinterConfigurationDialog(templateId, parent, kHelpRows) {}

BOOL CDeviceSettingswoFinishers::OnInitDialog() {
  DebugTrace("----->CDeviceSettingswoFinishers::OnInitDialog call");
  CDialog::OnInitDialog();
  frame_.Read();
  // SetTexts gets each row's string through this dialog's CachedText.
  frame_.SetTexts(kTexts, [this](UINT id) { return CachedText(id); });
  frame_.FillFeedList(feedList_);
  FolderRule();
  // The tray box starts checked for any non-zero stored value, not only 1.
  frame_.Check(IDC_TOP_DELIVERY_TRAY, frame_.finisher.F[kTopDeliveryTray] != 0);
  frame_.ShowAccounting(true);
  frame_.ShowBackChannelState();
  frame_.FreeAcquiredLists();
  // ApplyLock runs last so its enabling overrides what the earlier steps set.
  ApplyLock();
  return TRUE;
}

void CDeviceSettingswoFinishers::ApplyLock() {
  // Each option control is enabled exactly when Locked() returns true and disabled otherwise.
  frame_.EnableControls(kOptionControls, frame_.Locked());
  // The enabling above also enables the folder box, so the folder rule runs again to disable it
  // for a folder that is always present.
  if (frame_.Locked()) {
    FolderRule();
    frame_.ShowAccounting(true);
  }
  // A single feed configuration leaves nothing to choose.
  if (feedList_.GetCount() == 1) feedList_.EnableWindow(FALSE);
}

void CDeviceSettingswoFinishers::FolderRule() {
  const PrinterDescription& d = frame_.description();
  const int label[] = {IDC_FINISHERS_LABEL};
  const int folderBox[] = {IDC_FOLDER};
  frame_.ShowControls(label, d.FinisherAv != 0);
  // Without the folder bit in the availability mask, both label and box are hidden whatever
  // FinisherAv says; for example, FinisherAv 1 with the bit clear still hides the label.
  if ((d.FinisherAvailabilty & kFolderBit) == 0) {
    frame_.ShowControls(label, false);
    frame_.ShowControls(folderBox, false);
  } else {
    frame_.ShowControls(folderBox, true);
    // A folder that is always present is shown with its stored state but cannot be toggled.
    frame_.EnableControls(folderBox, (d.FinisherAlwaysPresent & kFolderBit) == 0);
    frame_.Check(IDC_FOLDER, frame_.finisher.F[kFolder] != 0);
  }
  frame_.ShowFolderIcon(false);
}

void CDeviceSettingswoFinishers::OnFolderClicked() {
  // The F entry follows the box at once; OnOK writes it again from the box.
  frame_.finisher.F[kFolder] = frame_.Checked(IDC_FOLDER) ? 1 : 0;
  frame_.ShowFolderIcon(false);
}

// The top delivery tray is read at OK.
void CDeviceSettingswoFinishers::OnTopDeliveryTrayClicked() {}

void CDeviceSettingswoFinishers::OnAccountingClicked() { frame_.OnAccountingClicked(); }

void CDeviceSettingswoFinishers::OnOK() {
  // All three values are written from the boxes before StoreCommonChoices; if it returns false the
  // dialog stays open and these writes remain in frame_.
  frame_.finisher.F[kFolder] = frame_.Checked(IDC_FOLDER) ? 1 : 0;
  frame_.finisher.F[kTopDeliveryTray] = frame_.Checked(IDC_TOP_DELIVERY_TRAY) ? 1 : 0;
  frame_.configuration.advancedAccountingEnabled = frame_.Checked(IDC_ADVANCED_ACCOUNTING) ? 1 : 0;
  if (!StoreCommonChoices()) return;
  CDialog::OnOK();
}
