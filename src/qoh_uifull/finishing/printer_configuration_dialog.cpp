/*
 * Shares what the configuration dialogs do alike. The message map sends the back-channel boxes,
 * feed selection and help requests to the frame, and passes the derived dialog's ApplyLock as the
 * callback so a lock change re-runs its enable rule. Texts come through a language module that is
 * loaded on first use and freed when the dialog is destroyed.
 */
#include "finishing/printer_configuration_dialog.h"

#include "base/modules.h"
#include "finishing/configuration_texts.h"
#include "finishing/printer_configuration_ids.h"

BEGIN_MESSAGE_MAP(CPrinterConfigurationDialog, CDialog)
  ON_BN_CLICKED(IDC_AUTO_UPDATE, &CPrinterConfigurationDialog::OnAutoUpdateClicked)
  ON_BN_CLICKED(IDC_LOCK_OPTIONS, &CPrinterConfigurationDialog::OnLockClicked)
  ON_CBN_SELCHANGE(IDC_FEED_LIST, &CPrinterConfigurationDialog::OnFeedSelected)
  ON_WM_CONTEXTMENU()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPrinterConfigurationDialog::CPrinterConfigurationDialog(UINT templateId, CWnd* parent,
                                                         std::span<const ControlHelpRow> helpRows)
    : CDialog(templateId, parent), frame_(*this), helpRows_(helpRows) {}

CPrinterConfigurationDialog::~CPrinterConfigurationDialog() {
  if (languageModule_) FreeLibrary(languageModule_);
}

void CPrinterConfigurationDialog::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_FEED_LIST, feedList_);
}

// Passes the address of languageModule_, so the module loaded by one call is reused by later calls
// and freed by the destructor.
std::u16string CPrinterConfigurationDialog::CachedText(UINT id) {
  return CachedConfigurationText(id, frame_.languageIndex, frame_.printer, &languageModule_);
}

// Collects the feed and both boxes before the write. The result tells the derived OnOK whether to
// close the dialog.
bool CPrinterConfigurationDialog::StoreCommonChoices() {
  frame_.TakeFeedSelection(feedList_);
  frame_.configuration.autoUpdateForAllUsers = frame_.Checked(IDC_AUTO_UPDATE) ? 1 : 0;
  frame_.configuration.lockOptions = frame_.Checked(IDC_LOCK_OPTIONS) ? 1 : 0;
  return frame_.StoreConfiguration();
}

void CPrinterConfigurationDialog::OnAutoUpdateClicked() {
  frame_.OnAutoUpdateClicked([this] { ApplyLock(); });
}

void CPrinterConfigurationDialog::OnLockClicked() {
  frame_.OnLockClicked([this] { ApplyLock(); });
}

void CPrinterConfigurationDialog::OnFeedSelected() { frame_.TakeFeedSelection(feedList_); }

void CPrinterConfigurationDialog::OnContextMenu(CWnd* window, CPoint) { frame_.ShowContextHelp(window, helpRows_); }

BOOL CPrinterConfigurationDialog::OnHelpInfo(HELPINFO* info) {
  frame_.ShowRequestedHelp(info, helpRows_);
  // TRUE marks the help message as handled.
  return TRUE;
}
