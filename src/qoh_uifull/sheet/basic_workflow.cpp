/*
 * Drives the Basic page's workflow group through CBasicWorkflow. Start puts the Windows user name
 * into the park-name combo and, for printers with inbox names, the names read from the printer's
 * registry store. UpdateWorkflowGroup then shows, enables and checks the controls from the printer
 * description and writes the forced defaults into the DEVMODE. The combo notifications share
 * currentName_ and keptSelectionEnd_, so opening, typing into and closing the list keep the typed
 * text and the caret. SaveParkName moves the combo text into ParkName and the history, and
 * SaveParkNameHistory writes the history back to the store.
 */
#include "sheet/basic_workflow.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/sysinfo.h"
#include "settings/debug_trace.h"
#include "settings/field_text.h"
#include "settings/registry_operations.h"
#include "sheet/basic_page_ids.h"

namespace {

// Inbox support of the printer (`ParkSupp`).
constexpr std::int32_t kNoParkbox = 0;
constexpr std::int32_t kParkboxNames = 1;
constexpr std::int32_t kParkboxUserName = 2;
// The printer keeps the destination to itself (`ParkboxState`).
constexpr std::int32_t kDestinationNotOffered = 3;

// One less than the inbox name buffer, so that a user name still fits when ComboText reads it back
// together with its terminator.
constexpr std::size_t kUserNameCharacters = kInboxNameCharacters - 1;
// Room for the longest name GetUserNameW can return (UNLEN, 256) and its terminator.
constexpr int kUserNameBuffer = 257;

// The Parkbox controls in the order the group handles them.
constexpr std::array<int, 4> kParkboxControls = {IDC_BASIC_PARKBOX_GROUP, IDC_BASIC_PARK_NAME, IDC_BASIC_DIRECT_PRINT,
                                                 IDC_BASIC_OPEN_PARKBOX};

// Returns null when the page has no combo, which turns every helper below into a no-op.
HWND Combo(CWnd& page) {
  CWnd* combo = page.GetDlgItem(IDC_BASIC_PARK_NAME);
  return combo != nullptr ? combo->GetSafeHwnd() : nullptr;
}

// Without a combo this answers CB_ERR, so callers that read a negative result as "none" also cover
// a missing control.
LRESULT SendCombo(CWnd& page, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  HWND combo = Combo(page);
  return combo != nullptr ? SendMessageW(combo, message, wparam, lparam) : CB_ERR;
}

// The combo's text, as much as the inbox name buffer holds.
std::u16string ComboText(CWnd& page) {
  // GetWindowTextW cuts the text to size - 1 characters and terminates it; the zeroed array gives
  // an empty string when there is no combo.
  std::array<WCHAR, kInboxNameCharacters> text{};
  if (HWND combo = Combo(page)) GetWindowTextW(combo, text.data(), static_cast<int>(text.size()));
  return text.data();
}

// CB_ERR (-1) becomes 0, so loops over the items simply do nothing.
int ComboCount(CWnd& page) { return std::max(static_cast<int>(SendCombo(page, CB_GETCOUNT)), 0); }

std::u16string ComboItem(CWnd& page, int index) {
  const LRESULT length = SendCombo(page, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length <= 0) return {};
  // CB_GETLBTEXTLEN leaves out the terminator, hence the + 1; the substr below drops anything
  // after the first null.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  SendCombo(page, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  return text.substr(0, text.find(u'\0'));
}

// The list finds names regardless of case; the page tells names apart exactly.
int FindExactItem(CWnd& page, std::u16string_view name) {
  // A linear scan for the first item equal to the name in every character; -1 when there is none.
  const int count = ComboCount(page);
  for (int i = 0; i < count; ++i) {
    if (ComboItem(page, i) == name) return i;
  }
  return -1;
}

void SetComboText(CWnd& page, const std::u16string& text) {
  if (HWND combo = Combo(page)) SetWindowTextW(combo, text.c_str());
}

void SetEditSelection(CWnd& page, int start, int end) {
  SendCombo(page, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
}

std::u16string WindowsUserName() {
  std::array<WCHAR, kUserNameBuffer> name{};
  DWORD size = static_cast<DWORD>(name.size());
  // A failed call, for example with a buffer that is too small, gives an empty name.
  if (!GetUserNameW(name.data(), &size)) return {};
  return std::u16string(name.data()).substr(0, kUserNameCharacters);
}

void ShowControl(CWnd& page, int id, bool show) {
  if (CWnd* control = page.GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableControl(CWnd& page, int id, bool enable) {
  if (CWnd* control = page.GetDlgItem(id)) control->EnableWindow(enable);
}

// Any nonzero value checks the box.
void CheckControl(CWnd& page, int id, std::int32_t value) {
  if (page.GetDlgItem(id) != nullptr) page.CheckDlgButton(id, value != 0 ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

void CBasicWorkflow::Start(CWnd& page, PropertySheetContext& context) {
  const PrinterDescription& description = *context.description;
  // Printers without a Parkbox get neither the user's name nor any history.
  if (description.ParkSupp == kNoParkbox) return;
  userName_ = WindowsUserName();
  // The user's name goes into the combo before any stored names; UpdateWorkflowGroup relies on
  // this when it selects item 0 as the user's name.
  SendCombo(page, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(userName_.c_str()));
  DriverDevMode& devMode = *context.devMode;
  if (description.ParkSupp == kParkboxNames) {
    LoadParkNameHistory(page, context);
    // The user's name follows the stored names in the history with age -1. This lets
    // HistoryHasNameStartingWith match it, and AddParkNameToHistory's search for the oldest name
    // skips it, so it is never evicted.
    history_[historyCount_] = {-1, userName_};
    ++historyCount_;
    const std::u16string_view parkName = FieldText(devMode.ParkName);
    // An empty ParkName in the DEVMODE leaves the inbox name buffer as it was.
    if (!parkName.empty()) inboxName_ = parkName;
  } else if (description.ParkSupp == kParkboxUserName) {
    // With user-name inboxes, ParkName always becomes the Windows user name.
    SetTextField(devMode.ParkName, userName_);
  }
}

void CBasicWorkflow::LoadParkNameHistory(CWnd& page, PropertySheetContext& context) {
  CRegistryOperations store(context.printer);
  // historyCount_ is the number of names read; each is appended to the combo in the stored order.
  historyCount_ = ReadInboxNameHistory(store, history_);
  for (std::size_t i = 0; i < historyCount_; ++i) {
    SendCombo(page, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(history_[i].name.c_str()));
  }
}

void CBasicWorkflow::UpdateWorkflowGroup(CWnd& page, PropertySheetContext& context, const CString& host,
                                         bool keepSelection) {
  const PrinterDescription& description = *context.description;
  DriverDevMode& devMode = *context.devMode;
  const std::int32_t support = description.ParkSupp;
  // Simple inbox printers only get the To Inbox box. ParkboxDefault 0 forces ToInbox on and 1
  // forces it off; any other value keeps the DEVMODE's choice.
  if (support == kNoParkbox) {
    ShowControl(page, IDC_BASIC_TO_INBOX, description.ToInboxAv != 0);
    EnableControl(page, IDC_BASIC_TO_INBOX, description.DirectPrintAv != 0);
    if (description.ParkboxDefault == 0) devMode.ToInbox = 1;
    if (description.ParkboxDefault == 1) devMode.ToInbox = 0;
    CheckControl(page, IDC_BASIC_TO_INBOX, devMode.ToInbox);
    return;
  }
  ShowControl(page, IDC_BASIC_TO_INBOX, false);
  // Without a host the inbox page cannot be reached: no link, and with inbox names no Parkbox controls.
  const std::size_t handled = !host.IsEmpty() ? 4 : support == kParkboxNames ? 0 : 3;
  const bool offered = support == kParkboxUserName ||
                       (support == kParkboxNames && description.ParkboxState != kDestinationNotOffered);
  for (std::size_t i = 0; i < kParkboxControls.size(); ++i) {
    ShowControl(page, kParkboxControls[i], i < handled && offered);
  }

  EnableControl(page, IDC_BASIC_DIRECT_PRINT, devMode.TicketAv != 0 && description.DirectPrintAv != 0);
  // A ParkboxState of 0 or 1, or for user-name printers a ParkboxDefault of 0 or 1, overrides
  // DirPrint; other values keep the user's choice.
  if (support == kParkboxNames && (description.ParkboxState == 0 || description.ParkboxState == 1)) {
    devMode.DirPrint = description.ParkboxState;
  }
  if (support == kParkboxUserName && (description.ParkboxDefault == 0 || description.ParkboxDefault == 1)) {
    devMode.DirPrint = description.ParkboxDefault;
  }
  CheckControl(page, IDC_BASIC_DIRECT_PRINT, devMode.DirPrint);

  // Without a job ticket the inbox name buffer is emptied and the combo is disabled.
  if (devMode.TicketAv == 0) {
    inboxName_.clear();
    EnableControl(page, IDC_BASIC_PARK_NAME, false);
    return;
  }
  EnableControl(page, IDC_BASIC_PARK_NAME, support == kParkboxNames);
  if (support == kParkboxNames) {
    // LogUser selects the user's name and also writes it into ParkName.
    if (devMode.LogUser != 0) {
      SelectParkName(page, userName_, true);
      SetTextField(devMode.ParkName, userName_);
    } else if (!keepSelection && SelectParkName(page, FieldText(devMode.ParkName), true) < 0 &&
               SendCombo(page, CB_GETCURSEL) < 0) {
      SendCombo(page, CB_SETCURSEL, 0);
    }
  } else if (support == kParkboxUserName) {
    // User-name printers always show the first item, their user's name.
    SendCombo(page, CB_SETCURSEL, 0);
  }
}

int CBasicWorkflow::SelectParkName(CWnd& page, std::u16string_view name, bool select) {
  // The match is exact (FindExactItem), so names that differ only in case count as different
  // entries.
  const int index = FindExactItem(page, name);
  if (index >= 0 && select) SendCombo(page, CB_SETCURSEL, static_cast<WPARAM>(index));
  return index;
}

void CBasicWorkflow::SaveParkName(CWnd& page, PropertySheetContext& context) {
  DriverDevMode& devMode = *context.devMode;
  inboxName_ = ComboText(page);
  // An empty combo falls back to the user's name. LogUser is 1 whenever the stored name equals the
  // user's, whether it was typed or fell back, and only a non-empty typed name enters the history.
  SetTextField(devMode.ParkName, inboxName_.empty() ? userName_ : inboxName_);
  devMode.LogUser = FieldText(devMode.ParkName) == userName_ ? 1 : 0;
  if (!inboxName_.empty()) AddParkNameToHistory(page, inboxName_);
}

void CBasicWorkflow::AddParkNameToHistory(CWnd& page, const std::u16string& name) {
  // A name already listed, the user's included, leaves both the list and the history unchanged.
  if (FindExactItem(page, name) >= 0) return;
  const auto items = static_cast<std::size_t>(ComboCount(page));
  // While there is room, the new name takes the slot after the last combo entry. Example: the
  // user's name plus two stored names make 3 items, so the name goes into slot 3 with age 2, and
  // the count becomes 4 once the name is added to the combo.
  if (items <= kStoredInboxNames) {
    historyCount_ = items;
    history_[items] = {static_cast<std::int32_t>(items) - 1, name};
  } else {
    // When the history is full, the slot with the lowest non-negative age gives way; ties go to
    // the first such slot, and the user's -1 is never chosen.
    historyCount_ = history_.size();
    // The oldest stored name (age 0 when the ages are sound) gives way to the new one; the others age.
    InboxNameSlot* oldest = nullptr;
    for (InboxNameSlot& slot : history_) {
      if (slot.age >= 0 && (oldest == nullptr || slot.age < oldest->age)) oldest = &slot;
    }
    for (InboxNameSlot& slot : history_) {
      // Every positive age drops by one. The chosen slot is then overwritten with the newest age,
      // kStoredInboxNames - 1, and its old name is removed from the combo.
      if (slot.age > 0) --slot.age;
    }
    if (oldest != nullptr) {
      const int gone = FindExactItem(page, oldest->name);
      if (gone >= 0) SendCombo(page, CB_DELETESTRING, static_cast<WPARAM>(gone));
      *oldest = {static_cast<std::int32_t>(kStoredInboxNames) - 1, name};
    }
  }
  SendCombo(page, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SelectParkName(page, name, true);
  // The count is taken from the combo again, capped at the array size, so it includes the user's
  // name.
  historyCount_ = std::min(static_cast<std::size_t>(ComboCount(page)), history_.size());
}

void CBasicWorkflow::SaveParkNameHistory(PropertySheetContext& context) {
  // A count of 1 or less means the history holds nothing but the user's name, so there is nothing
  // worth storing.
  if (historyCount_ <= 1 || context.description->ParkSupp != kParkboxNames) return;
  CRegistryOperations store(context.printer);
  WriteInboxNameHistory(store, history_, historyCount_, userName_);
}

void CBasicWorkflow::ShowDevModeParkName(CWnd& page, PropertySheetContext& context) {
  // The name also becomes currentName_, so a later close-up of the list puts this name back.
  currentName_ = FieldText(context.devMode->ParkName);
  SetComboText(page, currentName_);
}

void CBasicWorkflow::ReadBackInboxName(CWnd& page, PropertySheetContext& context) {
  if (context.description->ParkSupp != kParkboxNames || context.devMode->TicketAv == 0) return;
  inboxName_ = ComboText(page);
}

void CBasicWorkflow::OnSetfocusParkName(CWnd& page, PropertySheetContext& context) {
  DebugTrace("----->SetfocusEditParkName call");
  // The list only opens on focus when it has at least two items and is not open already.
  if (context.description->ParkSupp != kParkboxNames || ComboCount(page) < 2) return;
  const std::u16string text = ComboText(page);
  if (SendCombo(page, CB_GETDROPPEDSTATE) != 0) return;
  SendCombo(page, CB_SHOWDROPDOWN, TRUE);
  DebugTrace("----->SetfocusEditParkName ShowDropDown - TRUE");
  if (text.empty()) return;
  // The text read before the list opened is put back and selected whole (0 to -1).
  SetComboText(page, text);
  SetEditSelection(page, 0, -1);
}

void CBasicWorkflow::OnEditchangeParkName(CWnd& page, PropertySheetContext& context) {
  DebugTrace("----->OnCbnEditchangeEditParkName call");
  if (context.description->ParkSupp != kParkboxNames) return;
  const std::u16string text = ComboText(page);
  currentName_ = text;
  // The list stays open only while some history name starts with the typed text; the comparison is
  // case-sensitive. Example: with "Sales" stored, "Sa" keeps the list open and "sa" closes it.
  if (ComboCount(page) > 1 && !text.empty() && HistoryHasNameStartingWith(text)) return;
  CloseParkNameDropDown(page, text);
}

bool CBasicWorkflow::HistoryHasNameStartingWith(const std::u16string& text) const {
  // Only the first historyCount_ slots are searched, capped at the array size.
  const auto names = std::span(history_).first(std::min(historyCount_, history_.size()));
  return std::any_of(names.begin(), names.end(),
                     [&text](const InboxNameSlot& slot) { return slot.name.starts_with(text); });
}

void CBasicWorkflow::CloseParkNameDropDown(CWnd& page, const std::u16string& text) {
  if (SendCombo(page, CB_GETDROPPEDSTATE) == 0) return;
  DWORD start = 0;
  // The end of the edit selection is kept in keptSelectionEnd_ before the list closes. Both this
  // method and OnCloseupParkName restore the selection from that position to the end.
  SendCombo(page, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&keptSelectionEnd_));
  SendCombo(page, CB_SHOWDROPDOWN, FALSE);
  DebugTrace("----->SetfocusEditParkName ShowDropDown - TRUE");
  if (text.empty()) return;
  SetComboText(page, text);
  SetEditSelection(page, static_cast<int>(keptSelectionEnd_), -1);
}

void CBasicWorkflow::OnKillfocusParkName(CWnd& page) {
  DebugTrace("----->KillfocusEditParkName call");
  const std::u16string text = ComboText(page);
  // An empty combo on leaving selects the user's name, as SaveParkName would fall back to it.
  if (text.empty()) {
    SelectParkName(page, userName_, true);
    return;
  }
  CloseParkNameDropDown(page, text);
  currentName_ = text;
}

void CBasicWorkflow::OnCloseupParkName(CWnd& page) {
  DebugTrace("----->OnCbnCloseupEditParkName call");
  // If closing the list left a different text in the edit field, the last typed or loaded name and
  // the kept selection are restored.
  if (currentName_.empty() || currentName_ == ComboText(page)) return;
  SetComboText(page, currentName_);
  SetEditSelection(page, static_cast<int>(keptSelectionEnd_), -1);
}
