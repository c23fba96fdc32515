// Showing a page: the controls the content manager asks for, filled, placed and stacked in Tab order.

#include <span>

#include "install_window/install_window_ids.h"
#include "install_window/views.h"
#include "records/port_record.h"
#include "records/port_types.h"
#include "records/printer_record.h"

namespace {

// Null-tolerant, because GetDlgItem yields null for an id the dialog lacks and the button pointers
// can still be null.
void Show(CWnd* control, bool shown) {
  if (control) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void Enable(CWnd* control, bool enabled) {
  if (control) control->EnableWindow(enabled ? TRUE : FALSE);
}

// Converts the control's screen rectangle into the window's client coordinates, the space that
// MoveWindow uses for a child.
RECT ClientRectOf(const CWnd& window, const CWnd& control) {
  RECT rect{};
  control.GetWindowRect(&rect);
  window.ScreenToClient(&rect);
  return rect;
}

// Null-tolerant like Show; the rectangle is in the parent's client coordinates.
void Place(CWnd* control, const RECT& rect) {
  if (control) control->MoveWindow(&rect);
}

// The caption that names a port type in the summary ("" for types without one).
const char16_t* PortTypeTextId(std::int32_t portType) {
  // Returns a text id, not the caption; the summary translates it and skips the prefix when it is
  // empty.
  switch (portType) {
    case kPortTypeTcpIp:
      return u"MSG_PORT_TCPIP";
    case kPortTypeLocal:
      return u"MSG_PORT_LOCAL";
    case kPortTypeLpr:
      return u"MSG_PORT_LPR";
    default:
      return u"";
  }
}

bool Blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// An empty view counts as blank too, so an empty address disables Next just as "  " does.
bool BlankOnly(std::u16string_view text) {
  for (const char16_t c : text) {
    if (!Blank(c)) return false;
  }
  return true;
}

// The Tab order of each page: the controls from the top of the z-order, and the default button.
struct TabOrder {
  // Top of the z-order first; SetTabOrder stacks them in this order, and dialog Tab moves through
  // the z-order.
  std::span<const int> controls;
  // 0 means that no default button is set.
  int defaultButton;
};

constexpr int kLicence[] = {IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP, IDC_WIZ_AGREEMENT, IDC_WIZ_BACK};
constexpr int kMode[] = {IDC_WIZ_NEXT,    IDC_WIZ_CANCEL,  IDC_WIZ_HELP, IDC_WIZ_CHOICE1,
                         IDC_WIZ_CHOICE2, IDC_WIZ_CHOICE3, IDC_WIZ_BACK};
constexpr int kClosing[] = {IDC_WIZ_CANCEL, IDC_WIZ_HELP};
constexpr int kExpressFinish[] = {IDC_WIZ_FINISH1, IDC_WIZ_FINISH2, IDC_WIZ_FINISH3,
                                  IDC_WIZ_TEST_PAGE, IDC_WIZ_WEB_LINK, IDC_WIZ_CHECK,
                                  IDC_WIZ_NEXT,    IDC_WIZ_BACK,    IDC_WIZ_HELP};
constexpr int kCancelled[] = {IDC_WIZ_BACK, IDC_WIZ_CANCEL, IDC_WIZ_HELP};
constexpr int kDiscovered[] = {IDC_WIZ_LIST, IDC_WIZ_REFRESH, IDC_WIZ_NOT_IN_LIST, IDC_WIZ_BACK,
                               IDC_WIZ_NEXT, IDC_WIZ_CANCEL,  IDC_WIZ_HELP};
constexpr int kManual[] = {IDC_WIZ_EDIT, IDC_WIZ_CHOICE1, IDC_WIZ_CHOICE3, IDC_WIZ_NOT_IN_LIST,
                           IDC_WIZ_BACK, IDC_WIZ_NEXT,    IDC_WIZ_CANCEL,  IDC_WIZ_HELP};
constexpr int kPorts[] = {IDC_WIZ_LIST, IDC_WIZ_PORT_RECOMMENDED, IDC_WIZ_PORT_CONNECTIVITY,
                          IDC_WIZ_PORTS, IDC_WIZ_MORE, IDC_WIZ_BACK, IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP};
constexpr int kPortsOnly[] = {IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP, IDC_WIZ_PORT_RECOMMENDED,
                              IDC_WIZ_PORT_CONNECTIVITY, IDC_WIZ_PORTS, IDC_WIZ_MORE, IDC_WIZ_BACK};
constexpr int kReady[] = {IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP, IDC_WIZ_EDIT,
                          IDC_WIZ_SHARE_YES, IDC_WIZ_SHARE_NO, IDC_WIZ_BACK};
constexpr int kSharing[] = {IDC_WIZ_NEXT,     IDC_WIZ_CANCEL,     IDC_WIZ_HELP,  IDC_WIZ_EDIT, IDC_WIZ_SHARE_YES,
                            IDC_WIZ_SHARE_NO, IDC_WIZ_SHARE_NAME, IDC_WIZ_CHECK, IDC_WIZ_BACK};
constexpr int kProgress[] = {IDC_WIZ_HELP};

// The port recommendation with models starts at the list; without the model list it uses
// kPortsOnly, which begins at Next. An unknown page gets no controls and no default, so the
// z-order and default button stay as they were.
TabOrder TabOrderOf(std::int32_t page, bool modelList) {
  switch (page) {
    case kPageLicence:
      return {kLicence, IDC_WIZ_NEXT};
    case kPageInstallationMode:
      return {kMode, IDC_WIZ_NEXT};
    case kPageUpgradeCompleted:
    case kPageInstallationFailed:
      return {kClosing, IDC_WIZ_CANCEL};
    case kPageExpressCompleted:
      return {kExpressFinish, IDC_WIZ_CANCEL};
    case kPageCustomCompleted:
      return {{}, IDC_WIZ_CANCEL};
    case kPageInstallationCancelled:
      return {kCancelled, IDC_WIZ_BACK};
    case kPageDiscoveredPrinters:
      return {kDiscovered, IDC_WIZ_NEXT};
    case kPageManualAddress:
      return {kManual, IDC_WIZ_NEXT};
    case kPagePortRecommendation:
      return {kPorts, IDC_WIZ_NEXT};
    case kPageModelPortRecommendation:
      return {modelList ? std::span<const int>(kPorts) : std::span<const int>(kPortsOnly), IDC_WIZ_NEXT};
    case kPageReadyToInstall:
      return {kReady, IDC_WIZ_NEXT};
    case kPageSharing:
      return {kSharing, IDC_WIZ_NEXT};
    case kPageInstallationProgress:
      return {kProgress, IDC_WIZ_HELP};
    default:
      return {{}, 0};
  }
}

}  // namespace

// The steps depend on their order: ApplyButtons sets Next first, then the manual-address check and
// ApplySharingTexts may override its enabled state. The share controls are hidden before
// ApplySharingTexts shows them again, and SetTabOrder runs last so that it sees the final set of
// controls.
void CViews::ApplyPage(std::int32_t refresh) {
  // Cleared so that the edit gets an empty name unless this page is the manual address page;
  // ApplySharingTexts later sets the name again from the printer to install.
  m_nListKind = kListNone;
  m_strPrinterName.clear();
  m_list.HideDescription();

  // The agreement box: the licence, or a text of the page in its place.
  const bool agreement = m_content.m_nAgreementBoxShow != SW_HIDE;
  // m_nAgreementBoxShow is a ShowWindow command, so any value other than SW_HIDE shows the box.
  if (m_pAgreementBox) {
    m_pAgreementBox->ShowWindow(m_content.m_nAgreementBoxShow);
    if (agreement) {
      m_pAgreementBox->ModifyStyle(WS_BORDER, 0);
      Place(m_pAgreementBox, m_content.m_rcAgreementBox);
      // A page's own text is only read, so it leaves the Tab order. The licence is built for this
      // box's handle with a window DC that is released right away, and the box takes a Tab stop.
      if (!m_content.m_strBoxText.empty()) {
        m_pAgreementBox->SetWindowText(m_content.m_strBoxText.c_str());
        m_pAgreementBox->ModifyStyle(WS_TABSTOP, 0);
      } else {
        const HDC dc = GetDC(m_hWnd);
        m_pAgreementBox->SetWindowText(AgreementTextForBox(m_panel, dc, m_pAgreementBox->GetSafeHwnd()).c_str());
        ReleaseDC(m_hWnd, dc);
        m_pAgreementBox->ModifyStyle(0, WS_TABSTOP);
      }
    }
  }

  ApplyButtons();

  // Radio ids are consecutive from IDC_WIZ_CHOICE1. A hidden radio keeps its old caption and
  // check.
  for (int i = 0; i < CViewsContentManager::kRadioCount; ++i) {
    const int radio = IDC_WIZ_CHOICE1 + i;
    const CRadioContent& content = m_content.m_radios[static_cast<std::size_t>(i)];
    Show(GetDlgItem(radio), content.m_bShown != 0);
    if (content.m_bShown) {
      SetDlgItemText(radio, content.m_strCaption.c_str());
      CheckDlgButton(radio, content.m_bChecked ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  const bool manualAddress = m_nPageId == kPageManualAddress;
  if (manualAddress) {
    // The later check wins: with the model-list radio (index 2) shown and checked, the edit ends
    // up disabled even when radio 0 is shown.
    if (m_content.m_radios[0].m_bShown) Enable(&m_edit, true);
    if (m_content.m_radios[2].m_bShown && m_content.m_radios[2].m_bChecked) Enable(&m_edit, false);
  }
  // The default-printer box starts unchecked on every visit of the page.
  if (m_nPageId == kPageCustomCompleted) CheckDlgButton(IDC_WIZ_CHECK, BST_UNCHECKED);

  Show(&m_refreshButton, m_content.m_bRefreshShown != 0);
  Show(GetDlgItem(IDC_WIZ_SHARE_YES), m_content.m_bYesNoShown != 0);
  Show(GetDlgItem(IDC_WIZ_SHARE_NO), m_content.m_bYesNoShown != 0);

  ShowPortChoice(1);

  Show(&m_edit, m_content.m_bEditShown != 0);
  if (m_content.m_bEditShown) {
    m_edit.SetLimitText(static_cast<UINT>(m_content.m_nEditTextLimit));
    Place(&m_edit, m_content.m_rcEdit);
    // The manual address page shows the address the session already holds, so that coming back keeps it.
    m_edit.SetWindowText(manualAddress ? m_content.m_strAddress.c_str() : m_strPrinterName.c_str());
  }
  if (manualAddress) {
    // Going on needs an address, unless the model list is chosen instead.
    const CRadioContent& modelList = m_content.m_radios[2];
    Enable(m_pNext, (modelList.m_bShown && modelList.m_bChecked) || !BlankOnly(m_content.m_strAddress));
  }

  m_panel.RenderTitleBox();
  Show(GetDlgItem(IDC_WIZ_NO_PRINTER), m_content.m_bText1025Shown != 0);
  Show(&m_progress, m_content.m_bProgressShown != 0);

  // If both lists are requested, the discovered printers win and the model list is not filled.
  const bool listShown = m_content.m_bDiscoveredListShown || m_content.m_bModelListShown;
  Show(&m_list, listShown);
  if (listShown) {
    m_list.EnableToolTips(TRUE);
    m_list.SetExtendedStyle(LVS_EX_INFOTIP | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                            LVS_EX_GRIDLINES);
    // Rows are always rebuilt. The columns, colours and placement are rebuilt only on a fresh
    // build.
    m_list.DeleteAllItems();
    if (refresh == 0) {
      m_list.SetBkColor(kBodyGrey);
      m_list.SetTextBkColor(kBodyGrey);
      // Stops when the header is gone, has no columns, or a delete fails, so the loop cannot spin
      // forever.
      while (CHeaderCtrl* header = m_list.GetHeaderCtrl()) {
        if (header->GetItemCount() == 0 || !m_list.DeleteColumn(0)) break;
      }
      // Returns the list to full height and clears the shortened flag, so that a port choice below
      // it can shorten it again from scratch.
      m_rcList = kListPlacement;
      m_bListMadeRoomForPorts = false;
      Place(&m_list, m_rcList);
    }
    if (m_content.m_bDiscoveredListShown) {
      FillDiscoveredList();
    } else {
      FillModelList();
    }
  }

  // Hidden on every page here; ApplySharingTexts shows them again when the share name is in use.
  Show(GetDlgItem(IDC_WIZ_SHARE_LABEL), false);
  Show(GetDlgItem(IDC_WIZ_CHECK), false);
  Show(GetDlgItem(IDC_WIZ_SHARE_NAME), false);
  SetDlgItemText(IDC_WIZ_SHARE_LABEL, m_content.Translate(u"MSG_SETUP_FIELD_PNTSHARE_FLD1").c_str());

  Show(&m_notInListLink, m_content.m_bLinkShown != 0);
  if (m_content.m_bLinkShown) {
    m_notInListLink.SetWindowText(m_content.m_strLinkText.c_str());
    // The no-printer text is set only with the link; its visibility follows m_bText1025Shown on
    // its own.
    SetDlgItemText(IDC_WIZ_NO_PRINTER, m_content.Translate(u"MSG_SETUP_MANUAL_CONNECT_NO_PRINTER").c_str());
  }

  ApplySharingTexts();
  ShowFinishActions();

  // Invalidate repaints the face drawn behind the controls.
  Invalidate();
  SetTabOrder();
}

void CViews::ApplyButtons() {
  // The first placements come from the template and are captured once. Each later widening starts
  // from them, so it never adds up across pages.
  if (!m_bButtonsPlaced && m_pNext && m_pBack) {
    m_rcNext = ClientRectOf(*this, *m_pNext);
    m_rcBack = ClientRectOf(*this, *m_pBack);
    m_bButtonsPlaced = true;
  }

  Show(m_pNext, m_content.m_bNextShown != 0);
  Enable(m_pNext, !m_content.m_bNextDisabled);
  m_nNextWidening = 0;
  RECT next = m_rcNext;
  if (!m_content.m_strNextCaption.empty()) {
    const HDC dc = GetDC(m_hWnd);
    const SIZE caption = m_panel.MeasureCaption(m_content.m_strNextCaption, dc);
    ReleaseDC(m_hWnd, dc);
    const int savedWidth = static_cast<int>(m_rcNext.right - m_rcNext.left);
    // Example: Next at 400..475 (width 75) with a caption 90 wide gives left = 475 - 97 = 378 and
    // a widening of 22, so Back shifts 22 to the left. A caption that fits puts both buttons back
    // at their first places.
    if (caption.cx > savedWidth) {
      // A long caption widens the button to the left; Back moves along.
      next.left = m_rcNext.right - (caption.cx + 7);
      m_nNextWidening = static_cast<int>(m_rcNext.left - next.left);
    }
  }
  Place(m_pNext, next);
  if (m_pNext) m_pNext->SetWindowText(m_content.m_strNextCaption.c_str());

  Show(m_pBack, m_content.m_bBackShown != 0);
  Enable(m_pBack, !m_content.m_bBackDisabled);
  RECT back = m_rcBack;
  back.left -= m_nNextWidening;
  back.right -= m_nNextWidening;
  Place(m_pBack, back);
  if (m_pBack) m_pBack->SetWindowText(m_content.m_strBackCaption.c_str());

  Show(m_pCancel, m_content.m_bCancelShown != 0);
  Enable(m_pCancel, !m_content.m_bCancelDisabled);
  if (m_pCancel) m_pCancel->SetWindowText(m_content.m_strCancelCaption.c_str());
}

void CViews::ApplySharingTexts() {
  const bool shown = m_content.m_bSharingTextsShown != 0;
  // The range ends at Share No, so these visibilities replace those set from m_bYesNoShown in
  // ApplyPage.
  for (int id = IDC_WIZ_SUMMARY; id <= IDC_WIZ_SHARE_NO; ++id) Show(GetDlgItem(id), shown);
  if (!shown) return;

  SetDlgItemText(IDC_WIZ_NAME_LABEL, m_content.Translate(u"MSG_SETUP_PRINTNAMELBL").c_str());
  SetDlgItemText(IDC_WIZ_SHARE_QUESTION, m_content.Translate(u"MSG_SETUP_RTI_SHARE").c_str());
  SetDlgItemText(IDC_WIZ_SHARE_YES, m_content.Translate(u"YES_BTN").c_str());
  SetDlgItemText(IDC_WIZ_SHARE_NO, m_content.Translate(u"NO_BTN").c_str());

  // The printer comes from the protocol base's context; without it the summary keeps its previous
  // text and the name stays empty.
  const CPrinterRecord* printer = m_pContext ? m_pContext->m_pPrinterToInstall : nullptr;
  if (printer) {
    m_strPrinterName = printer->m_strPrinterName;
    std::u16string summary = m_content.Translate(u"MSG_SETUP_MODEL_TEXT") + u" " + printer->m_strDriverName + u"\n" +
                             m_content.Translate(u"MSG_SETUP_PORT_ADDRESS") + u": " + printer->m_strHost;
    // Only the sharing page adds a port line. Example: a chosen LPR port gives the port label,
    // then the translated MSG_PORT_LPR and ": ", then the printer's port name. A type with no
    // caption, or no chosen port, gives only the port name.
    if (m_content.m_bShareNameInUse) {
      summary += u"\n" + m_content.Translate(u"MSG_SETUP_PORT") + u": ";
      if (const CPortRecord* port = m_pContext->m_pChosenPort) {
        const std::u16string_view typeId = PortTypeTextId(port->m_ePortType);
        if (!typeId.empty()) summary += m_content.Translate(typeId) + u": ";
      }
      summary += printer->m_strPortName;
    }
    SetDlgItemText(IDC_WIZ_SUMMARY, summary.c_str());
  }

  // With no printer, No is checked.
  const bool shared = printer && printer->m_bShared;
  CheckDlgButton(IDC_WIZ_SHARE_YES, shared ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_WIZ_SHARE_NO, shared ? BST_UNCHECKED : BST_CHECKED);
  if (m_content.m_bShareNameInUse) {
    // The sharing page asks for the share name and whether both architectures' clients get the driver.
    Show(GetDlgItem(IDC_WIZ_SHARE_LABEL), true);
    Show(GetDlgItem(IDC_WIZ_SHARE_NAME), true);
    if (printer) SetDlgItemText(IDC_WIZ_SHARE_NAME, printer->m_strShareName.c_str());
    SetDlgItemText(IDC_WIZ_CHECK, m_content.Translate(u"MSG_SETUP_RTI_SHARE_X86_X64").c_str());
    // m_bBothArchitectures lives across visits, so the box shows the last choice; it starts
    // checked.
    CheckDlgButton(IDC_WIZ_CHECK, m_bBothArchitectures ? BST_CHECKED : BST_UNCHECKED);
    Show(GetDlgItem(IDC_WIZ_CHECK), true);
  }

  // Filling the edits runs their checks; the page starts with Next as the printer name allows.
  const bool named = !m_strPrinterName.empty();
  // This runs only when the sharing texts are shown. It overwrites what ApplyPage put in the edit,
  // and a missing or empty name disables both the edit and Next, overriding ApplyButtons.
  m_edit.SetWindowText(m_strPrinterName.c_str());
  Enable(&m_edit, named);
  Enable(m_pNext, named);
}

void CViews::SetTabOrder() {
  const TabOrder order = TabOrderOf(m_nPageId, m_content.m_bModelListShown != 0);
  // Each control goes directly below the one before it, the first to the top; a missing control is
  // skipped without breaking the chain.
  HWND above = HWND_TOP;
  for (const int id : order.controls) {
    const HWND control = GetDlgItem(id)->GetSafeHwnd();
    if (!control) continue;
    ::SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = control;
  }
  if (order.defaultButton) SendMessage(DM_SETDEFID, static_cast<WPARAM>(order.defaultButton));
  // Posted, not sent, so the Tab press reaches the dialog after ApplyPage returns and moves focus
  // along the order just set.
  PostMessage(WM_KEYDOWN, VK_TAB, 0);
  PostMessage(WM_KEYUP, VK_TAB, 0);
}
