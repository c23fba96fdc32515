// The uninstall wizard's controls after a page change: buttons, the confirmation lines, the progress list's
// columns, the printers or drivers to tick, and the Tab order.

#include <algorithm>

#include "printer_list/model_pictures.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/printer_record.h"
#include "uninstall_window/uninstall_window_ids.h"
#include "uninstall_window/unsetup_views.h"

namespace {

// Translated once per fill and appended after a space to each driver's model name in the
// confirmation list.
constexpr std::u16string_view kUnusedDriver = u"MSG_SETUP_UNINSTALL_UNUSED";

// A null selection means nothing is chosen; otherwise the record counts as chosen when any entry
// IsEqual to it, not only when it is the same object.
bool IsSelected(const CPrinterRecord& printer, CPrinterRecordList* selection) {
  return selection && selection->FindIf([&](const CPrinterRecord& chosen) { return chosen.IsEqual(printer); });
}

bool IsSelected(const CDriverRecord& driver, CDriverRecordList* selection) {
  return selection && selection->FindIf([&](const CDriverRecord& chosen) { return chosen.IsEqual(driver); });
}

// Looks the driver name up among the context's local models by exact name and takes the first
// match's picture. With no context, no model list or no match, it falls back to the picture of
// model id 0.
int ImageOfDriverName(const CSetupContext* context, const std::u16string& driverName) {
  const CModelList* models = context ? context->m_pLocalModelList : nullptr;
  if (!models) return ListImageOfModel(0);
  for (const CModel& model : *models) {
    if (model.GetName() == driverName) return ListImageOfModel(model.GetModelId());
  }
  return ListImageOfModel(0);
}

int Width(const RECT& rect) { return rect.right - rect.left; }

void Show(CWnd* window, bool shown) { window->ShowWindow(shown ? SW_SHOW : SW_HIDE); }

}  // namespace

// Widens Next to the left when its caption needs more than two pixels beyond the button's width,
// and slides Back left by the same amount while keeping its width; the right edge of Next stays
// put. For a Next 80 wide and a caption 90 wide, the excess is 90 - 80 - 2 = 8, so Next grows to
// 88 and Back moves 8 left; a caption 82 wide gives 0 and changes nothing.
NextPlacements PlaceNextForCaption(const RECT& next, const RECT& back, int textWidth) {
  NextPlacements placements{next, back};
  const int excess = textWidth - Width(next) - 2;
  if (textWidth > Width(next) && excess > 0) {
    placements.next.left -= excess;
    placements.back.left -= excess;
    placements.back.right -= excess;
  }
  return placements;
}

// Buttons come first. Each list is then shown or hidden and is filled only when shown, so a hidden
// list keeps its old rows. The Tab order comes last, after the visibility of every control on the
// page is set.
void CUnsetupViews::RefreshControls() {
  ReleaseAnswerLists();
  RefreshButtons();
  const bool choiceList = m_content.m_nListMode != kListNone;
  Show(&m_allButton, choiceList);
  Show(&m_noneButton, choiceList);

  Show(&m_confirmationList, m_content.m_bShowConfirmationList != 0);
  if (m_content.m_bShowConfirmationList) FillConfirmationList();
  Show(&m_progressList, m_content.m_bShowProgressList != 0);
  if (m_content.m_bShowProgressList) PrepareProgressList();
  Show(&m_list, choiceList);
  if (choiceList) FillChoiceList();

  m_panel.RenderTitleBox();
  Invalidate();
  SetTabOrder();
}

void CUnsetupViews::RefreshButtons() {
  struct Button {
    CWnd* window;
    std::int32_t shown;
    std::int32_t disabled;
    const std::u16string& text;
  };
  for (const Button& button :
       {Button{m_pBack, m_content.m_bShowBack, m_content.m_bDisableBack, m_content.m_strBackText},
        Button{m_pNext, m_content.m_bShowNext, m_content.m_bDisableNext, m_content.m_strNextText},
        Button{m_pCancel, m_content.m_bShowCancel, m_content.m_bDisableCancel, m_content.m_strCancelText}}) {
    Show(button.window, button.shown != 0);
    // Hidden buttons keep their last enabled state and caption.
    if (!button.shown) continue;
    button.window->EnableWindow(button.disabled ? FALSE : TRUE);
    button.window->SetWindowText(button.text.c_str());
  }

  // The original rectangles are read only once, so each page places Next and Back from the
  // dialog's first layout rather than from the previous page's shifted one.
  if (!m_bButtonsPlaced) {
    m_pNext->GetWindowRect(&m_rcNext);
    ScreenToClient(&m_rcNext);
    m_pBack->GetWindowRect(&m_rcBack);
    ScreenToClient(&m_rcBack);
    m_bButtonsPlaced = true;
  }
  const HDC dc = ::GetDC(m_hWnd);
  const int textWidth = m_panel.MeasureCaption(m_content.m_strNextText, dc).cx;
  ::ReleaseDC(m_hWnd, dc);
  const NextPlacements placements = PlaceNextForCaption(m_rcNext, m_rcBack, textWidth);
  m_pNext->MoveWindow(&placements.next);
  // Back follows Next only while it is shown; a hidden Back goes back to its first rectangle.
  m_pBack->MoveWindow(m_content.m_bShowBack ? &placements.back : &m_rcBack);
}

void CUnsetupViews::FillConfirmationList() {
  m_confirmationList.ResetContent();
  if (!m_pContext) return;
  // Printers come first, skipping unnamed ones. Drivers that have a model follow, each as its
  // name, a space and the unused text.
  if (m_pContext->m_pPrintersToRemove) {
    for (const CPrinterRecord& printer : *m_pContext->m_pPrintersToRemove) {
      if (!printer.m_strPrinterName.empty()) m_confirmationList.AddString(printer.m_strPrinterName.c_str());
    }
  }
  if (m_pContext->m_pDriversToRemove) {
    const std::u16string unused = Translate(kUnusedDriver);
    for (const CDriverRecord& driver : *m_pContext->m_pDriversToRemove) {
      if (!driver.m_pModel) continue;
      m_confirmationList.AddString((driver.m_pModel->GetName() + u" " + unused).c_str());
    }
  }
}

void CUnsetupViews::PrepareProgressList() {
  m_progressList.SetExtendedStyle(m_progressList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // Shown again, the page keeps its rows but takes its columns once.
  while (m_progressList.DeleteColumn(0)) {
  }
  RECT client{};
  // Column widths come from the list's client width: at 300 pixels the columns get 30, 135 and
  // 135.
  m_progressList.GetClientRect(&client);
  const int w = Width(client);
  m_progressList.InsertColumn(0, u"", LVCFMT_LEFT, w / 10);
  m_progressList.InsertColumn(1, Translate(u"MSG_SETUP_UNINSTALL_COMPONENT").c_str(), LVCFMT_LEFT, (w - w / 10) / 2);
  m_progressList.InsertColumn(2, Translate(u"MSG_SETUP_PROGRESS_STATUS").c_str(), LVCFMT_LEFT, (w - w / 10) / 2);
}

void CUnsetupViews::FillChoiceList() {
  // Rows and columns are rebuilt on each refresh, and the list is moved to its fixed placement
  // before the widths are taken from it.
  m_list.DeleteAllItems();
  while (m_list.DeleteColumn(0)) {
  }
  m_list.MoveWindow(&kListPlacement);
  const int a = Width(kListPlacement);
  // The picture column takes an eighth: for a 400-wide placement b is 50, the printer columns get
  // 175 and 174, or the single driver column gets 349.
  const int b = a / 8;
  m_list.InsertColumn(0, u"", LVCFMT_LEFT, b);
  if (m_content.m_nListMode == kListPrinters) {
    m_list.InsertColumn(1, Translate(u"MSG_SETUP_PRINTNAMELBL").c_str(), LVCFMT_LEFT, (a - b) / 2);
    m_list.InsertColumn(2, Translate(u"MSG_SETUP_DISCOVERY_FIELD_MODEL").c_str(), LVCFMT_LEFT, (a - b) / 2 - 1);
    FillPrinterRows();
  } else {
    m_list.InsertColumn(1, Translate(u"MSG_SETUP_DISCOVERY_FIELD_MODEL").c_str(), LVCFMT_LEFT, a - b - 1);
    if (m_pContext) {
      // Only the drivers of the two architecture lists appear, each suffixed with its
      // architecture; SortRows then orders the rows.
      FillDriverRows(m_pContext->m_pDriversx86, u" - x86");
      FillDriverRows(m_pContext->m_pDriversx64, u" - x64");
    }
  }
  m_list.SortRows();
  // Called after the rows and their restored ticks are in place.
  EnableNextForTicks();
}

void CUnsetupViews::FillPrinterRows() {
  if (!m_pContext || !m_pContext->m_pInstalledPrinters) return;
  for (CPrinterRecord& printer : *m_pContext->m_pInstalledPrinters) {
    const int row =
        m_list.InsertItem(m_list.GetItemCount(), u"", ImageOfDriverName(m_pContext, printer.m_strDriverName));
    m_list.SetItemText(row, 1, printer.m_strPrinterName.c_str());
    m_list.SetItemText(row, 2, printer.m_strDriverName.c_str());
    // Each row's data points at the record inside the context's list, not a copy, so that list
    // must outlive the rows.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&printer));
    // A return to the page keeps the earlier choice.
    if (IsSelected(printer, m_pContext->m_pPrintersToRemove)) m_list.SetCheck(row);
  }
}

void CUnsetupViews::FillDriverRows(CDriverRecordList* drivers, std::u16string_view architecture) {
  if (!drivers) return;
  for (CDriverRecord& driver : *drivers) {
    // Drivers that a printer uses go with their printers.
    if (driver.m_bInUse || !driver.m_pModel) continue;
    const std::u16string& name = driver.m_pModel->GetName();
    const int row = m_list.InsertItem(m_list.GetItemCount(), u"", ImageOfDriverName(m_pContext, name));
    m_list.SetItemText(row, 1, (name + std::u16string(architecture)).c_str());
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&driver));
    // Ticks are restored by IsEqual against the context's drivers to remove.
    if (IsSelected(driver, m_pContext->m_pDriversToRemove)) m_list.SetCheck(row);
  }
}

// Sets, per page, the order of the controls, the focused control and the dialog's default button;
// unknown page ids leave all three as they were.
void CUnsetupViews::SetTabOrder() {
  std::vector<int> order;
  int focus = 0;
  int defaultId = 0;
  switch (m_content.m_nPageId) {
    case kPagePrintersToRemove:
    case kPageDriversToRemove:
      order = {IDC_UNSETUP_LIST, IDC_UNSETUP_ALL,    IDC_UNSETUP_NONE, IDC_UNSETUP_BACK,
               IDC_UNSETUP_NEXT, IDC_UNSETUP_CANCEL, IDC_UNSETUP_HELP};
      focus = defaultId = IDC_UNSETUP_LIST;
      break;
    case kPageRemovalConfirmation:
      order = {IDC_UNSETUP_NEXT, IDC_UNSETUP_CANCEL, IDC_UNSETUP_HELP, IDC_UNSETUP_CONFIRMATION, IDC_UNSETUP_BACK};
      focus = defaultId = IDC_UNSETUP_NEXT;
      break;
    case kPageRemovalProgress:
      order = {IDC_UNSETUP_PROGRESS, IDC_UNSETUP_CANCEL, IDC_UNSETUP_HELP};
      focus = IDC_UNSETUP_PROGRESS;
      // The default is the Cancel button, which this page captions Next.
      defaultId = IDC_UNSETUP_CANCEL;
      break;
    case kPageUninstallCancelled:
      order = {IDC_UNSETUP_NEXT, IDC_UNSETUP_CANCEL, IDC_UNSETUP_HELP};
      focus = defaultId = IDC_UNSETUP_NEXT;
      break;
    case kPageUninstallCompleted:
    case kPageUninstallIncomplete:
      order = {IDC_UNSETUP_CANCEL, IDC_UNSETUP_HELP};
      // Nothing gets focus on these pages; only the default button is set.
      defaultId = IDC_UNSETUP_CANCEL;
      break;
    default:
      return;
  }
  // The z-order is the Tab order: each control goes below the one before it, the first to the top.
  const CWnd* above = nullptr;
  for (const int id : order) {
    CWnd* control = GetDlgItem(id);
    control->SetWindowPos(above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = control;
  }
  // DM_SETDEFID makes defaultId the button that Enter presses.
  SendMessage(DM_SETDEFID, static_cast<WPARAM>(defaultId));
  if (focus) GetDlgItem(focus)->SetFocus();
}
