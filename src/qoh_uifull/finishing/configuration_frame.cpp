/*
 * Holds the state that a printer configuration dialog shares: printer, language, help path, stored
 * configuration, working feed and finisher values, acquired back-channel results and the printer
 * description, whose lists the destructor frees. Read loads these from the printer's registry
 * store and copies the feed and finisher values into the working fields. StoreConfiguration copies
 * them back and writes them, raising the error dialog when the write fails. The other methods
 * drive controls of the owning dialog: texts, the packed feed list, check boxes, enabled and shown
 * states, and icons chosen from the back-channel and accounting state.
 */
#include "finishing/configuration_frame.h"

#include <vector>

#include "entry/dialog_requests.h"
#include "entry/own_module.h"
#include "error_dialog/error_definitions.h"
#include "error_dialog/error_message.h"
#include "finishing/device_combo.h"
#include "finishing/finisher_boxes.h"
#include "finishing/printer_configuration_ids.h"
#include "settings/acquired_results.h"
#include "settings/description_lists.h"
#include "settings/registry_operations.h"
#include "spooler/winspool.h"

namespace {

// Asks for the needed size first, then reads level 4 info into a block padded by one structure
// size. A zero size or a failed read gives an empty name.
std::u16string PrinterName(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 4, nullptr, 0, &needed);
  std::vector<BYTE> block(needed + sizeof(PRINTER_INFO_4W), 0);
  if (!needed || !GetPrinterW(printer, 4, block.data(), static_cast<DWORD>(block.size()), &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(block.data());
  return info->pPrinterName ? std::u16string(info->pPrinterName) : std::u16string();
}

}  // namespace

ConfigurationFrame::ConfigurationFrame(CDialog& dialog)
    : dialog_(dialog), description_(std::make_unique<PrinterDescription>()) {
  InitBackchannelResults(&acquired_);
  InitPrinterConfiguration(&configuration);
}

ConfigurationFrame::~ConfigurationFrame() {
  FreeDescriptionLists(*description_);
  FreeFeedersBlock(&acquired_.feeders);
  FreeAcquiredLists();
}

// The printer must be set first, since the registry store is opened on it. Feeds and finisher are
// working copies that StoreConfiguration writes back.
void ConfigurationFrame::Read() {
  CRegistryOperations store(printer);
  store.ReadAcquiredInformation(&acquired_, 1);
  store.ReadPrinterConfiguration(&configuration);
  ReadFullDescription(&store, description_.get(), 0);
  feeds = configuration.feedConfig;
  finisher = configuration.finisherOptions;
}

// An empty looked-up text leaves the template's text in place. Control id 0 stands for the
// dialog's own caption.
void ConfigurationFrame::SetTexts(std::span<const ControlTextRow> rows,
                                  const std::function<std::u16string(UINT)>& lookup) {
  for (const ControlTextRow& row : rows) {
    const std::u16string text = lookup(row.stringId);
    if (text.empty()) continue;
    if (row.controlId == 0) {
      dialog_.SetWindowText(text.c_str());
    } else {
      dialog_.SetDlgItemText(row.controlId, text.c_str());
    }
  }
}

void ConfigurationFrame::FillFeedList(CDeviceCombo& list) {
  // Packs rolls into the high 16 bits and trays into the low ones: 2 rolls and 3 trays give
  // 0x20003. Shifting unsigned values keeps the shift defined.
  const auto packed = [](std::int32_t rolls, std::int32_t trays) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(rolls) << 16) + static_cast<std::uint32_t>(trays));
  };
  list.Fill(description_.get(), packed(feeds.rolls, feeds.trays),
            packed(acquired_.feeders.rolls, acquired_.feeders.trays), kFeedListKind, languageIndex, printer);
}

// Unpacks the same way: 0x20003 gives 2 rolls and 3 trays. With no selection, the working feeds
// stay as they are.
void ConfigurationFrame::TakeFeedSelection(const CDeviceCombo& list) {
  std::uint32_t value = 0;
  if (!list.SelectedValue(&value)) return;
  feeds.rolls = static_cast<std::int32_t>(value >> 16);
  feeds.trays = static_cast<std::int32_t>(value & 0xFFFF);
}

// The auto-update box needs back-channel queries and a host. The lock box also needs auto update
// on. With auto update off the icon is hidden; otherwise it shows locked or unlocked.
void ConfigurationFrame::ShowBackChannelState() {
  const bool autoUpdate = configuration.autoUpdateForAllUsers != 0;
  Check(IDC_AUTO_UPDATE, autoUpdate);
  Check(IDC_LOCK_OPTIONS, Locked());
  const bool queries = description_->BackChAv != 0;
  const int autoUpdateBox[] = {IDC_AUTO_UPDATE};
  const int lockBox[] = {IDC_LOCK_OPTIONS};
  EnableControls(autoUpdateBox, queries && HasHost());
  EnableControls(lockBox, queries && autoUpdate && HasHost());
  ShowIcon(IDC_LOCK_ICON, !autoUpdate ? 0 : Locked() ? IDI_OPTIONS_LOCKED : IDI_OPTIONS_UNLOCKED);
}

// The lock value is stored before the redraw and the caller's apply step, so both see the new
// value.
void ConfigurationFrame::OnLockClicked(const std::function<void()>& applyLock) {
  configuration.lockOptions = Checked(IDC_LOCK_OPTIONS) ? 1 : 0;
  ShowBackChannelState();
  applyLock();
}

// Turning auto update off also forces the lock on and applies it before the redraw. Turning it on
// changes only the auto-update value.
void ConfigurationFrame::OnAutoUpdateClicked(const std::function<void()>& applyLock) {
  configuration.autoUpdateForAllUsers = Checked(IDC_AUTO_UPDATE) ? 1 : 0;
  if (configuration.autoUpdateForAllUsers == 0) {
    // Without the automatic update nothing else keeps the options: they become the administrator's.
    configuration.lockOptions = 1;
    Check(IDC_LOCK_OPTIONS, true);
    applyLock();
  }
  ShowBackChannelState();
}

void ConfigurationFrame::EnableControls(std::span<const int> ids, bool enable) {
  for (const int id : ids) {
    if (CWnd* control = dialog_.GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
  }
}

void ConfigurationFrame::ShowControls(std::span<const int> ids, bool show) {
  for (const int id : ids) {
    if (CWnd* control = dialog_.GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void ConfigurationFrame::Check(int id, bool checked) { dialog_.CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }

bool ConfigurationFrame::Checked(int id) const { return dialog_.IsDlgButtonChecked(id) == BST_CHECKED; }

// A missing control is ignored. Icon id 0 hides the control; any other id is loaded from this
// module and shown.
void ConfigurationFrame::ShowIcon(int controlId, UINT iconId) {
  CWnd* control = dialog_.GetDlgItem(controlId);
  if (!control) return;
  if (iconId == 0) {
    control->ShowWindow(SW_HIDE);
    return;
  }
  control->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(OwnModule(), MAKEINTRESOURCEW(iconId))));
  control->ShowWindow(SW_SHOW);
}

UINT ConfigurationFrame::UnitIcon(bool fixedPart) { return fixedPart ? IDI_PRINTER_FIXED : IDI_PRINTER_REPORTED; }

// With vornOnly, a reported folder counts only when its reported kind is kVornFolderKind. The icon
// is fixed or reported according to whether the folder bit is always present.
void ConfigurationFrame::ShowFolderIcon(bool vornOnly) {
  const PrinterDescription& d = *description_;
  const bool reported = Reported(kReportedFolder) != 0 && (!vornOnly || Reported(kReportedFolderKind) == kVornFolderKind);
  const bool shown = reported && (d.FinisherAvailabilty & kFolderBit) != 0;
  ShowIcon(IDC_FOLDER_ICON, shown ? UnitIcon((d.FinisherAlwaysPresent & kFolderBit) != 0) : 0);
}

// Showing and enabling are separate, so the box can be visible but disabled when the printer
// reports no advanced accounting or there is no host.
void ConfigurationFrame::ShowAccounting(bool shown) {
  const int labelAndBox[] = {IDC_ACCOUNTING_LABEL, IDC_ADVANCED_ACCOUNTING};
  ShowControls(labelAndBox, shown);
  const bool available = acquired_.accounting.advancedAccounting == 1;
  const int box[] = {IDC_ADVANCED_ACCOUNTING};
  EnableControls(box, available && HasHost());
  Check(IDC_ADVANCED_ACCOUNTING, configuration.advancedAccountingEnabled != 0);
  ShowAccountingIcon();
}

// The icon shows only when the printer reports advanced accounting and the description allows it.
// When enabled it takes the reported icon, otherwise the fixed one.
void ConfigurationFrame::ShowAccountingIcon() {
  const bool shown = acquired_.accounting.advancedAccounting == 1 && description_->AdvAccAv != 0;
  const bool enabled = configuration.advancedAccountingEnabled != 0;
  ShowIcon(IDC_ACCOUNTING_ICON, !shown ? 0 : enabled ? IDI_PRINTER_REPORTED : IDI_PRINTER_FIXED);
}

void ConfigurationFrame::OnAccountingClicked() {
  configuration.advancedAccountingEnabled = Checked(IDC_ADVANCED_ACCOUNTING) ? 1 : 0;
  ShowAccountingIcon();
}

void ConfigurationFrame::FreeAcquiredLists() {
  FreeMediaEntryList(&acquired_.mediaTypes);
  FreeRollSizeEntryList(&acquired_.rollSizes);
}

// Copies the working values into the configuration before writing. On failure, the Windows error
// shifted left by 16 bits becomes the dialog's code: error 5 gives 0x50000.
bool ConfigurationFrame::StoreConfiguration() {
  configuration.feedConfig = feeds;
  configuration.finisherOptions = finisher;
  const LONG error = CRegistryOperations(printer).StorePrinterConfiguration(&configuration);
  if (error == ERROR_SUCCESS) return true;
  ErrorDialogRequest request;
  request.parent = dialog_.GetSafeHwnd();
  request.errorCode = static_cast<int>(static_cast<unsigned>(error) << 16);
  ErrorDefinition row;
  // A code the error table does not know still tells the administrator that the write was refused.
  if (!FindErrorDefinition(request.errorCode, &row, 0)) request.errorCode = ERROR_ACCESS_DENIED << 16;
  request.productKind = kProductKindDriver;
  request.languageIndex = languageIndex;
  request.printer = printer;
  request.resourceModule = OwnModule();
  // The printer's name fills the message's first insert; an unreadable name leaves it empty.
  request.firstInsert = PrinterName(printer);
  CurrentDialogs().ShowErrorMessage(request);
  return false;
}

void ConfigurationFrame::ShowContextHelp(CWnd* window, std::span<const ControlHelpRow> rows) {
  // A context request on the dialog itself, or with no window, gets no help.
  if (window == nullptr || window->GetSafeHwnd() == dialog_.GetSafeHwnd()) return;
  ShowContextMenuHelp(&dialog_, window, rows.data(), static_cast<int>(rows.size()), helpPath.c_str());
}

void ConfigurationFrame::ShowRequestedHelp(const HELPINFO* info, std::span<const ControlHelpRow> rows) {
  ShowHelpInfoHelp(info, rows.data(), static_cast<int>(rows.size()), helpPath.c_str());
}
