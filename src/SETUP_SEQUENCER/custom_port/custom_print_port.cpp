/*
 * Runs the custom port dialog as a series of answers to a session waiting on another thread. Each
 * type change, OK or Cancel writes a state code into the shared result, points the shared answers
 * at strings the dialog holds where needed, and then sets the "Local\Action_Done" event. After a
 * type change or an OK the dialog is busy: it shows the wait cursor, disables the type drop-down
 * and ignores further OK and Cancel. It stays busy until the install window sends 400, which ends
 * the dialog, or 500, which clears busy. The edit handlers trim what was typed, enable OK only for
 * a complete entry and, for LPR, derive the name from the address. They do nothing until
 * OnInitDialog has fetched the control pointers.
 */
#include "custom_port/custom_print_port.h"

#include <string_view>

#include "base/modules.h"
#include "base/sync.h"
#include "context/setup_context.h"
#include "custom_port/custom_port_ids.h"
#include "kit/caption_drag.h"
#include "kit/resource_module.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "records/monitor_record.h"
#include "records/port_record.h"
#include "records/port_types.h"
#include "ui/winuser.h"

namespace {

constexpr int kPortNameLimit = 63;
constexpr int kAddressLimit = 127;
constexpr char16_t kWhiteSpace[] = u" \t\r\n\v\f";

// At most `limit` characters of the control's text.
std::u16string ReadText(const CWnd* control, int limit) {
  // The buffer has one extra character because GetWindowTextW counts the terminating null in its
  // size. With limit 63 it reads at most 63 characters, and the resize drops the unused tail.
  std::u16string text(static_cast<std::size_t>(limit) + 1, u'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control->GetSafeHwnd(), text.data(), limit + 1)));
  return text;
}

std::u16string Trimmed(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::u16string_view::npos) return {};
  // For "  lpt1 \r" the first non-space is at 2 and the last at 5, giving "lpt1". A text made only
  // of white space gives an empty string.
  return std::u16string(text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1));
}

// Shows a text the program corrected, with the caret at its end so that typing goes on where it was.
void ShowCorrected(CWnd* edit, const std::u16string& text) {
  edit->SetWindowText(text.c_str());
  const int end = static_cast<int>(text.size());
  // Equal start and end positions leave the caret at the end with nothing selected.
  edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(end), end);
}

bool HasMonitorOfType(const CSetupContext* context, std::int32_t portType) {
  // Without a context or a monitor list no network type is offered, but Local is still added.
  if (context == nullptr || context->m_pPortMonitors == nullptr) return false;
  return context->m_pPortMonitors->FindIf([portType](const CMonitorRecord& monitor) {
    return monitor.m_ePortType == portType;
  }) != nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCustomPrintPort, CDialog)
  ON_CBN_SELCHANGE(IDC_CUSTOM_PORT_TYPE, &CCustomPrintPort::OnPortTypeChanged)
  ON_EN_CHANGE(IDC_CUSTOM_PORT_NAME, &CCustomPrintPort::OnPortNameChanged)
  ON_EN_CHANGE(IDC_CUSTOM_PORT_ADDRESS, &CCustomPrintPort::OnAddressChanged)
  ON_MESSAGE(WM_CUSTOM_PORT_CLOSE, &CCustomPrintPort::OnPortTaken)
  ON_MESSAGE(WM_CUSTOM_PORT_READY, &CCustomPrintPort::OnPortRefused)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCustomPrintPort::CCustomPrintPort(CWnd* parent, std::int32_t language, HMODULE module, CSetupContext* context,
                                   std::int32_t* result, WizardAnswers* answers, HWND* windowSlot)
    : CDialog(IDD_CUSTOM_PORT, parent),
      m_nLanguage(language),
      m_hModule(module),
      m_pContext(context),
      m_pnResult(result),
      m_pAnswers(answers),
      m_phWindowSlot(windowSlot) {
  // The connection's address is taken once, at construction; every later type change starts again
  // from this copy.
  if (context != nullptr && context->m_pPrinterConnection != nullptr) {
    m_strDefaultAddress = context->m_pPrinterConnection->m_strAddress;
  }
}

CCustomPrintPort::~CCustomPrintPort() {
  if (m_hEvent != nullptr) CloseHandle(m_hEvent);
}

BOOL CCustomPrintPort::OnInitDialog() {
  CDialog::OnInitDialog();
  // If the event does not exist the handle stays null: answers then only write the result, and OK
  // ends the dialog directly.
  if (m_hEvent == nullptr) m_hEvent = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"Local\\Action_Done");
  // The window rectangle is recorded before anything can move the window; Paint draws the border
  // from it.
  GetWindowRect(&m_rcWindow);

  if (m_hModule == nullptr) m_hModule = SetupResourceModule();
  m_panel.m_nLanguage = m_nLanguage;
  m_panel.SetLanguage(m_nLanguage);
  m_panel.m_hModule = m_hModule;
  // Asian languages get the regular weight; all others are drawn bold.
  m_panel.m_bBold = IsAsianLanguage(m_nLanguage) ? 0 : 1;
  m_panel.m_translator.SelectLanguage(m_nLanguage, m_hModule);
  m_panel.m_translator.BuildHelpPath(m_nLanguage);

  m_hWaitCursor = LoadCursorW(nullptr, IDC_WAIT);
  m_hArrowCursor = LoadCursorW(nullptr, IDC_ARROW);
  CRect client;
  GetClientRect(&client);
  // The painting's images are built once, at the client size the dialog has now.
  m_painting.Prepare(m_hModule, SIZE{client.Width(), client.Height()},
                     CustomPortTexts{Translated(u"MSG_MORE_CONNECTIVITY"), Translated(u"MSG_SETUP_PORT_OWN_CREATE"),
                                     Translated(u"MSG_SETUP_PORT_TYPE")});

  m_portTypes.SubclassDlgItem(IDC_CUSTOM_PORT_TYPE, this);
  FillPortTypes();

  m_pOk = GetDlgItem(IDOK);
  m_pPortNameEdit = GetDlgItem(IDC_CUSTOM_PORT_NAME);
  m_pPortNameLabel = GetDlgItem(IDC_CUSTOM_PORT_NAME_LABEL);
  m_pAddressEdit = GetDlgItem(IDC_CUSTOM_PORT_ADDRESS);
  m_pAddressLabel = GetDlgItem(IDC_CUSTOM_PORT_ADDRESS_LABEL);
  m_pPortNameLabel->SetWindowText(Translated(u"MSG_SETUP_PORT_NAME").c_str());
  m_pAddressLabel->SetWindowText(Translated(u"MSG_SETUP_PORT_ADDRESS").c_str());
  // Typing is capped at the same limits ReadText later reads back.
  m_pPortNameEdit->SendMessage(EM_LIMITTEXT, kPortNameLimit);
  m_pAddressEdit->SendMessage(EM_LIMITTEXT, kAddressLimit);

  // The Local type is selected.
  m_pOk->EnableWindow(FALSE);
  m_pPortNameEdit->EnableWindow(TRUE);
  m_pAddressEdit->ShowWindow(SW_HIDE);
  m_pAddressLabel->ShowWindow(SW_HIDE);

  // From here on the install window can relay 400 and 500 to this dialog; OnDestroy empties the
  // slot again.
  if (m_phWindowSlot != nullptr) *m_phWindowSlot = m_hWnd;

  // A connection's address goes into the still-hidden address edit. A name is proposed only if
  // none is set yet, and it uses the type current at this point.
  if (!m_strDefaultAddress.empty()) {
    m_pAddressEdit->SetWindowText(m_strDefaultAddress.c_str());
    m_strAddress = m_strDefaultAddress;
    if (m_strPortName.empty()) {
      m_strProposedName = ProposedName(m_strDefaultAddress);
      m_strPortName = m_strProposedName;
    }
  }
  return TRUE;
}

std::u16string CCustomPrintPort::Translated(std::u16string_view key) const {
  return m_panel.m_translator.GetText(key);
}

void CCustomPrintPort::FillPortTypes() {
  const auto add = [this](std::u16string_view key, std::int32_t portType) {
    // The item data is set at the index AddString returns, so each type stays with its own text
    // even in a sorted list.
    const int index = m_portTypes.AddString(Translated(key).c_str());
    m_portTypes.SetItemData(index, static_cast<DWORD_PTR>(portType));
  };
  m_portTypes.ResetContent();
  add(u"MSG_PORT_LOCAL", kPortTypeLocal);
  if (HasMonitorOfType(m_pContext, kPortTypeLpr)) add(u"MSG_PORT_LPR", kPortTypeLpr);
  if (HasMonitorOfType(m_pContext, kPortTypeTcpIp)) add(u"MSG_PORT_TCPIP", kPortTypeTcpIp);
  // Local is always the first entry, so index 0 selects Local.
  m_portTypes.SetCurSel(0);
}

bool CCustomPrintPort::IsNetworkType() const { return m_nPortType == kPortTypeTcpIp || m_nPortType == kPortTypeLpr; }

std::u16string CCustomPrintPort::ProposedName(const std::u16string& address) const {
  if (address.empty() || m_pContext == nullptr || m_pContext->m_pSelectedModel == nullptr ||
      m_pContext->m_pChosenPort == nullptr) {
    return {};
  }
  return CPortRecord::PrefetchPortName(address, m_pContext->m_pSelectedModel->GetModelId(), m_nPortType);
}

void CCustomPrintPort::SetControlsForType() {
  // A printer connection gives the address, which then stays locked, and the services name the port after it.
  const bool withAddress = !m_strDefaultAddress.empty();
  m_strAddress = m_strDefaultAddress;
  m_strProposedName = ProposedName(m_strDefaultAddress);
  // A name is prefilled only for a network type with a connection address; any other case starts
  // with an empty name.
  m_strPortName = withAddress && IsNetworkType() ? m_strProposedName : std::u16string();
  // The edits report their new texts to the change handlers, so the OK button is decided last.
  if (IsNetworkType()) {
    m_pAddressEdit->ShowWindow(SW_SHOW);
    m_pAddressLabel->ShowWindow(SW_SHOW);
    // An LPR port's name follows its address.
    m_pPortNameEdit->EnableWindow(m_nPortType == kPortTypeTcpIp ? TRUE : FALSE);
    m_pAddressEdit->EnableWindow(withAddress ? FALSE : TRUE);
    m_pPortNameEdit->SetWindowText(m_strPortName.c_str());
    m_pAddressEdit->SetWindowText(m_strAddress.c_str());
  } else {
    m_pPortNameEdit->EnableWindow(TRUE);
    // Clearing the name fires OnPortNameChanged with an empty text, which disables OK.
    m_pPortNameEdit->SetWindowText(u"");
    m_pAddressEdit->ShowWindow(SW_HIDE);
    m_pAddressLabel->ShowWindow(SW_HIDE);
  }
  // This overrides whatever the change handlers decided. For example, a Local type always leaves
  // OK disabled here, whatever the edits hold.
  const bool okEnabled = IsNetworkType() && withAddress && !m_strProposedName.empty();
  m_pOk->EnableWindow(okEnabled ? TRUE : FALSE);
}

void CCustomPrintPort::RenameFromAddress() {
  m_strPortName = ProposedName(m_strAddress);
  m_pPortNameEdit->SetWindowText(m_strPortName.c_str());
}

void CCustomPrintPort::OnPortTypeChanged() {
  const int selected = m_portTypes.GetCurSel();
  // Nothing happens while busy, with no selection (-1), or before OnInitDialog has fetched the
  // controls.
  if (m_bBusy || selected < 0 || m_pOk == nullptr) return;
  m_nPortType = static_cast<std::int32_t>(m_portTypes.GetItemData(selected));
  SetControlsForType();
  // The new type goes into the answers before the signal, so the session reads the new type. The
  // dialog stays open afterwards.
  if (m_pAnswers != nullptr) m_pAnswers->m_eCustomPortType = m_nPortType;
  // The engine reads the type until it answers: no other change or OK may write the answers meanwhile.
  if (m_hEvent != nullptr) LockUntilAnswered();
  Answer(kCustomPortTypeChanged);
}

void CCustomPrintPort::OnPortNameChanged() {
  if (m_pOk == nullptr) return;
  const std::u16string shown = ReadText(m_pPortNameEdit, kPortNameLimit);
  const std::u16string name = Trimmed(shown);
  // Typing " a" shows a text that differs from its trimmed form "a". The edit is set to "a", and
  // the EN_CHANGE that follows runs this handler again with equal texts; the return keeps the
  // state from being updated twice.
  if (name != shown) {
    // The corrected text comes back through this handler.
    ShowCorrected(m_pPortNameEdit, name);
    return;
  }
  m_strPortName = name;
  bool complete = !name.empty();
  // The address is read from its edit here, not taken from m_strAddress.
  if (IsNetworkType()) complete = complete && !Trimmed(ReadText(m_pAddressEdit, kAddressLimit)).empty();
  m_pOk->EnableWindow(complete ? TRUE : FALSE);
}

void CCustomPrintPort::OnAddressChanged() {
  // The address edit is hidden for Local ports.
  if (m_pOk == nullptr || !IsNetworkType()) return;
  const std::u16string shown = ReadText(m_pAddressEdit, kAddressLimit);
  const std::u16string address = Trimmed(shown);
  if (address != shown) {
    ShowCorrected(m_pAddressEdit, address);
    return;
  }
  m_strAddress = address;
  const bool complete = !address.empty() && !Trimmed(ReadText(m_pPortNameEdit, kPortNameLimit)).empty();
  m_pOk->EnableWindow(complete ? TRUE : FALSE);
  // The LPR name is recomputed after the OK decision. Setting the name edit runs
  // OnPortNameChanged, which decides OK again from the new name, so an empty proposal disables OK.
  if (m_nPortType == kPortTypeLpr) RenameFromAddress();
}

void CCustomPrintPort::OnOK() {
  // While the engine works on the last answer it reads the answers: they stay as they are. Enter presses OK
  // even when the button is disabled, and an incomplete entry is no answer.
  if (m_bBusy || m_pOk == nullptr || !m_pOk->IsWindowEnabled()) return;
  // Without a session behind the dialog (the developer's test entry) nobody gives a verdict: OK ends it.
  if (m_hEvent == nullptr) {
    EndDialog(IDOK);
    return;
  }
  // The engine works with this type until it answers.
  LockUntilAnswered();
  // The answers point at these copies, not at m_strPortName, which changes as the user types.
  m_strAnsweredName = m_strPortName;
  m_strAnsweredAddress = IsNetworkType() ? m_strAddress : std::u16string();
  if (m_pAnswers != nullptr) {
    m_pAnswers->m_pszCustomPortName = m_strAnsweredName.c_str();
    // A Local answer carries a null address.
    m_pAnswers->m_pszCustomPortAddress = IsNetworkType() ? m_strAnsweredAddress.c_str() : nullptr;
  }
  // The signal goes out only after the answers are complete.
  Answer(IsNetworkType() ? kCustomPortNetwork : kCustomPortLocal);
  if (m_bClose) EndDialog(IDOK);
}

void CCustomPrintPort::OnCancel() {
  // While the engine works on the last answer it reads the answers, which point into this dialog.
  if (m_bBusy) return;
  // The answered texts end with the dialog.
  if (m_pAnswers != nullptr) {
    m_pAnswers->m_pszCustomPortName = nullptr;
    m_pAnswers->m_pszCustomPortAddress = nullptr;
  }
  Answer(kCustomPortCancelled);
  // The base class ends the dialog with IDCANCEL after the session has been signalled.
  CDialog::OnCancel();
}

void CCustomPrintPort::LockUntilAnswered() {
  m_bBusy = true;
  SetCursor(m_hWaitCursor);
  // Only the drop-down is disabled. The edits stay usable, and OK and Cancel are held back by
  // m_bBusy instead.
  m_portTypes.EnableWindow(FALSE);
}

void CCustomPrintPort::Answer(std::int32_t stateCode) {
  // The result is written before the event, so the session woken by the event reads the new code.
  if (m_pnResult != nullptr) *m_pnResult = stateCode;
  if (m_hEvent != nullptr) SetEvent(m_hEvent);
}

LRESULT CCustomPrintPort::OnPortTaken(WPARAM, LPARAM) {
  // The dialog ends with IDOK whether or not it is busy.
  m_bClose = true;
  EndDialog(IDOK);
  return 0;
}

LRESULT CCustomPrintPort::OnPortRefused(WPARAM, LPARAM) {
  SetCursor(m_hArrowCursor);
  // Busy ends, but the edits and the answers are left as they are: the answers keep pointing at
  // the last OK's strings until the next OK.
  m_bBusy = false;
  m_portTypes.EnableWindow(TRUE);
  return 0;
}

BOOL CCustomPrintPort::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Returning TRUE stops default handling from replacing the wait cursor over any control.
  if (m_bBusy) {
    SetCursor(m_hWaitCursor);
    return TRUE;
  }
  SetCursor(m_hArrowCursor);
  return CDialog::OnSetCursor(window, hitTest, message);
}

void CCustomPrintPort::OnLButtonDown(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // A press within the top kCustomPortBandHeight rows of the client area starts a drag; any other
  // press gets default handling.
  if (!StartCaptionDrag(*this, RECT{0, 0, client.right, kCustomPortBandHeight}, point)) {
    CDialog::OnLButtonDown(flags, point);
  }
}

void CCustomPrintPort::OnPaint() {
  CPaintDC paint(this);
  m_painting.Paint(paint.GetSafeHdc(), m_panel, m_rcWindow);
}

void CCustomPrintPort::OnDestroy() {
  // The install window must not reach a dialog that has gone.
  if (m_phWindowSlot != nullptr && *m_phWindowSlot == m_hWnd) *m_phWindowSlot = nullptr;
  CDialog::OnDestroy();
}
