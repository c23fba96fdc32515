/*
 * Loads the dialog's translated captions, shows one pair of id edits chosen by the description's
 * TickType (free text when nonzero, digits otherwise) and fills it from the DEVMODE's stored ids
 * and the Windows user name. The enable box switches the visible pair on and off, and the numeric
 * edits drop any non-digit as it is typed. OK checks lengths through DDX/DDV and writes the
 * choice, the user name and the visible pair's ids into the DEVMODE; nothing else writes to it.
 */
#include "sheet/accounting_dialog.h"

#include <array>
#include <iterator>

#include "base/sysinfo.h"
#include "entry/help_display.h"
#include "entry/translated_string.h"
#include "settings/debug_trace.h"
#include "settings/field_text.h"
#include "sheet/accounting_dialog_ids.h"

namespace {

// Longest free-text id or user name; numeric ids allow 9 characters, which with digits only means
// at most 9 digits.
constexpr int kFreeTextChars = 256;
constexpr int kNumberChars = 9;
constexpr DWORD kUserNameChars = 100;

// An empty stored id shows as "0", which the job ticket leaves out.
constexpr char16_t kNoId[] = u"0";

struct ControlText {
  int controlId;  // 0: the caption
  UINT stringId;
};

constexpr ControlText kControlTexts[] = {
    {0, 3093},
    {IDC_ACCOUNTING_USER_ID_LABEL, 6215},
    {IDC_ACCOUNTING_ACCOUNT_ID_LABEL, 6215},
    {IDC_ACCOUNTING_USER_GROUP, 6214},
    {IDC_ACCOUNTING_NAME_LABEL, 3102},
    {IDC_ACCOUNTING_ACCOUNT_GROUP, 3078},
    {IDC_ACCOUNTING_ENABLE, 4011},
    {IDCANCEL, 3100},
    {IDOK, 4001},
    {IDC_ACCOUNTING_DEFAULT, 3074},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_ACCOUNTING_ENABLE, u"M022796"},         {IDC_ACCOUNTING_USER_ID, u"M022796"},
    {IDC_ACCOUNTING_USER_NUMBER, u"M022796"},    {IDC_ACCOUNTING_USER_NAME, u"M022796"},
    {IDC_ACCOUNTING_ACCOUNT_ID, u"M022796"},     {IDC_ACCOUNTING_ACCOUNT_NUMBER, u"M022796"},
    {IDC_ACCOUNTING_DEFAULT, u"M028595"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

CString StoredIdText(std::u16string_view stored) { return stored.empty() ? CString(kNoId) : CString(stored); }

// Holds up to 100 characters with the terminator; when GetUserNameW fails, a longer name for
// example, the name is empty.
CString WindowsUserName() {
  std::array<WCHAR, kUserNameChars> name{};
  DWORD size = kUserNameChars;
  return GetUserNameW(name.data(), &size) ? CString(name.data()) : CString();
}

// ASCII digits only, so digits of other scripts are dropped as well.
bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

}  // namespace

BEGIN_MESSAGE_MAP(CAccountingDialog, CDialog)
  ON_BN_CLICKED(IDC_ACCOUNTING_DEFAULT, &CAccountingDialog::OnDefault)
  ON_BN_CLICKED(IDC_ACCOUNTING_ENABLE, &CAccountingDialog::OnEnableClicked)
  ON_EN_CHANGE(IDC_ACCOUNTING_USER_NUMBER, &CAccountingDialog::OnUserNumberChange)
  ON_EN_CHANGE(IDC_ACCOUNTING_ACCOUNT_NUMBER, &CAccountingDialog::OnAccountNumberChange)
  ON_WM_CONTEXTMENU()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CAccountingDialog::CAccountingDialog(CWnd* parent) : CDialog(IDD_ACCOUNTING, parent) {}

// All five edits are exchanged, the hidden pair included, so DDV_MaxChars checks the hidden pair's
// text too on OK.
void CAccountingDialog::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_ACCOUNTING_ENABLE, enableBox_);
  DDX_Check(exchange, IDC_ACCOUNTING_ENABLE, enabled_);
  DDX_Text(exchange, IDC_ACCOUNTING_USER_ID, userId_);
  DDV_MaxChars(exchange, userId_, kFreeTextChars);
  DDX_Text(exchange, IDC_ACCOUNTING_USER_NAME, userName_);
  DDV_MaxChars(exchange, userName_, kFreeTextChars);
  DDX_Text(exchange, IDC_ACCOUNTING_ACCOUNT_ID, accountId_);
  DDV_MaxChars(exchange, accountId_, kFreeTextChars);
  DDX_Text(exchange, IDC_ACCOUNTING_ACCOUNT_NUMBER, accountNumber_);
  DDV_MaxChars(exchange, accountNumber_, kNumberChars);
  DDX_Text(exchange, IDC_ACCOUNTING_USER_NUMBER, userNumber_);
  DDV_MaxChars(exchange, userNumber_, kNumberChars);
}

bool CAccountingDialog::FreeTextMode() const {
  // A missing description means numeric mode.
  return m_context->description != nullptr && m_context->description->TickType != 0;
}

int CAccountingDialog::UserEditId() const {
  return FreeTextMode() ? IDC_ACCOUNTING_USER_ID : IDC_ACCOUNTING_USER_NUMBER;
}

int CAccountingDialog::AccountEditId() const {
  return FreeTextMode() ? IDC_ACCOUNTING_ACCOUNT_ID : IDC_ACCOUNTING_ACCOUNT_NUMBER;
}

// A text that comes back empty leaves the template's.
void CAccountingDialog::SetTexts() {
  for (const ControlText& entry : kControlTexts) {
    CString text;
    LoadTranslatedString(text, entry.stringId, m_context->devMode->LanguageIndex, m_context->printer,
                         &m_context->languageModule);
    if (text.IsEmpty()) continue;
    if (entry.controlId == 0) {
      SetWindowText(text);
    } else {
      SetDlgItemText(entry.controlId, text);
    }
  }
}

void CAccountingDialog::ShowModePair() {
  const bool freeText = FreeTextMode();
  // Exactly one pair is visible afterwards; UserEditId and AccountEditId name that pair.
  for (const int id : {IDC_ACCOUNTING_USER_ID, IDC_ACCOUNTING_ACCOUNT_ID}) {
    GetDlgItem(id)->ShowWindow(freeText ? SW_SHOW : SW_HIDE);
  }
  for (const int id : {IDC_ACCOUNTING_USER_NUMBER, IDC_ACCOUNTING_ACCOUNT_NUMBER}) {
    GetDlgItem(id)->ShowWindow(freeText ? SW_HIDE : SW_SHOW);
  }
}

// Only the visible pair changes; the hidden pair keeps its state.
void CAccountingDialog::EnableModePair(bool enable) {
  GetDlgItem(UserEditId())->EnableWindow(enable);
  GetDlgItem(AccountEditId())->EnableWindow(enable);
}

BOOL CAccountingDialog::OnInitDialog() {
  DebugTrace("----->CAccountingDialog::OnInitDialog call");
  CDialog::OnInitDialog();
  SetTexts();
  ShowModePair();

  const DriverDevMode& devMode = *m_context->devMode;
  // Starts from AccountingChoiceCopy; OnOK sets it and AccountingChoice to the same value.
  enabled_ = devMode.AccountingChoiceCopy;
  const CString userId = StoredIdText(FieldText(devMode.UserID));
  const CString accountId = StoredIdText(FieldText(devMode.AccountID));
  (FreeTextMode() ? userId_ : userNumber_) = userId;
  (FreeTextMode() ? accountId_ : accountNumber_) = accountId;
  userName_ = WindowsUserName();

  // The controls get their values before EnableModePair acts on the pair FreeTextMode picks.
  UpdateData(FALSE);
  EnableModePair(enabled_ != 0);
  return TRUE;
}

void CAccountingDialog::OnEnableClicked() {
  // Read from the box itself, since enabled_ follows the controls only through UpdateData.
  enabled_ = enableBox_.GetCheck() == BST_CHECKED ? 1 : 0;
  EnableModePair(enabled_ != 0);
}

// Resets only the controls and enabled_; the DEVMODE changes on OK alone.
void CAccountingDialog::OnDefault() {
  enabled_ = 0;
  SetDlgItemText(UserEditId(), kNoId);
  SetDlgItemText(AccountEditId(), kNoId);
  EnableModePair(false);
  enableBox_.SetCheck(BST_UNCHECKED);
}

void CAccountingDialog::OnUserNumberChange() { KeepDigitsOnly(IDC_ACCOUNTING_USER_NUMBER); }

void CAccountingDialog::OnAccountNumberChange() { KeepDigitsOnly(IDC_ACCOUNTING_ACCOUNT_NUMBER); }

// Writing the cleaned text back raises another change, which finds nothing left to remove. The caret keeps
// its place among the digits, so that typing goes on where it was.
void CAccountingDialog::KeepDigitsOnly(int editId) {
  CWnd* edit = GetDlgItem(editId);
  CString text;
  edit->GetWindowText(text);
  DWORD caret = 0;
  edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  CString digits;
  int caretAfter = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!IsDigit(text[i])) continue;
    digits += text[i];
    if (static_cast<DWORD>(i) < caret) ++caretAfter;
  }
  if (digits.GetLength() == text.GetLength()) return;
  edit->SetWindowText(digits);
  edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(caretAfter), caretAfter);
}

void CAccountingDialog::OnOK() {
  DebugTrace("----->CAccountingDialog::OnOK call");
  // A DDV failure keeps the dialog open and writes nothing.
  if (!UpdateData(TRUE)) return;
  DriverDevMode& devMode = *m_context->devMode;
  devMode.AccountingChoice = enabled_;
  devMode.AccountingChoiceCopy = enabled_;
  // Every confirmed OK sets NumJobs to 1.
  devMode.NumJobs = 1;
  SetTextField(devMode.UserName, userName_.str());
  const bool freeText = FreeTextMode();
  // Only the visible pair's texts are stored; a cleared numeric edit stores an empty id, which
  // shows as "0" the next time.
  SetTextField(devMode.UserID, (freeText ? userId_ : userNumber_).str());
  SetTextField(devMode.AccountID, (freeText ? accountId_ : accountNumber_).str());
  EndDialog(IDOK);
}

void CAccountingDialog::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, m_context->helpPath);
}

BOOL CAccountingDialog::OnHelpInfo(HELPINFO* info) {
  // Both help routes share kHelpRows; TRUE marks the help request handled.
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, m_context->helpPath);
  return TRUE;
}
