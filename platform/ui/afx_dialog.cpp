// CDialog: modal and modeless dialogs from the module's templates, their initialisation, OK and Cancel.

#include "ui/afxwin.h"
#include "ui/dialog_builder.h"

namespace {

// The framework's object takes the window before any message reaches it.
void attach_new_window(HWND window, void* context) { static_cast<CWnd*>(context)->SubclassWindow(window); }

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT template_id, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(template_id)), m_nIDHelp(template_id), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR template_name, CWnd* parent) : m_lpszTemplateName(template_name), m_pParentWnd(parent) {}

INT_PTR CALLBACK AfxDlgProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
  return dialog ? dialog->OnInitDialog() : TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return Default(); }

INT_PTR CDialog::DoModal() {
  const HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  winplat::ui::set_creation_hook(attach_new_window, this);
  const INT_PTR result = ::DialogBoxParamW(AfxGetResourceHandle(), m_lpszTemplateName, owner, AfxDlgProc, 0);
  winplat::ui::set_creation_hook(nullptr, nullptr);
  return result;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
  m_lpszTemplateName = MAKEINTRESOURCEW(template_id);
  m_pParentWnd = parent;
  winplat::ui::set_creation_hook(attach_new_window, this);
  const HWND window = ::CreateDialogParamW(AfxGetResourceHandle(), m_lpszTemplateName,
                                           parent ? parent->m_hWnd : nullptr, AfxDlgProc, 0);
  winplat::ui::set_creation_hook(nullptr, nullptr);
  return window != nullptr;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }
