// CPropertySheet and CPropertyPage over the kit's property sheet: pages are PROPSHEETPAGE records whose
// procedure hands each page window to its object.

#include <algorithm>

#include "ui/afxdlgs.h"
#include "ui/dialog_builder.h"
#include "ui/property_sheet.h"

namespace {

INT_PTR CALLBACK AfxPageDlgProc(HWND window, UINT message, WPARAM, LPARAM lparam) {
  if (message != WM_INITDIALOG) return FALSE;
  const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lparam);
  auto* page = reinterpret_cast<CPropertyPage*>(record->lParam);
  page->SubclassWindow(window);
  return page->OnInitDialog();
}

void attach_sheet(HWND window, void* context) { static_cast<CWnd*>(context)->SubclassWindow(window); }

}  // namespace

// Pages.

CPropertyPage::CPropertyPage(UINT template_id, UINT caption_id) : CDialog(template_id) {
  set_up(MAKEINTRESOURCEW(template_id), caption_id);
}

CPropertyPage::CPropertyPage(LPCWSTR template_name, UINT caption_id) : CDialog(template_name) {
  set_up(template_name, caption_id);
}

void CPropertyPage::set_up(LPCWSTR template_name, UINT caption_id) {
  m_psp.dwSize = sizeof(PROPSHEETPAGEW);
  m_psp.dwFlags = PSP_DEFAULT;
  m_psp.hInstance = AfxGetResourceHandle();
  m_psp.pszTemplate = template_name;
  m_psp.pfnDlgProc = AfxPageDlgProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
  if (caption_id && caption_.LoadString(caption_id)) {
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = caption_;
  }
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation follows OnInitDialog, which loaded the controls already.
  if (first_set_active_) {
    first_set_active_ = false;
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (CDialog::OnNotify(wparam, lparam, result)) return TRUE;
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  if (header->hwndFrom != m_hWnd && header->hwndFrom != ::GetParent(m_hWnd)) return FALSE;
  switch (header->code) {
    case PSN_SETACTIVE:
      *result = OnSetActive() ? 0 : -1;
      return TRUE;
    case PSN_KILLACTIVE:
      *result = OnKillActive() ? FALSE : TRUE;
      return TRUE;
    case PSN_APPLY:
      *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return TRUE;
    case PSN_RESET:
      OnReset();
      return TRUE;
    case PSN_QUERYCANCEL:
      *result = OnQueryCancel() ? FALSE : TRUE;
      return TRUE;
    case PSN_HELP:
      SendMessage(WM_COMMAND, ID_HELP);
      return TRUE;
    default:
      return FALSE;
  }
}

// A page made again (the sheet shown once more) starts its activations afresh.
void CPropertyPage::PostNcDestroy() { first_set_active_ = true; }

void CPropertyPage::SetModified(BOOL changed) {
  ::SendMessageW(::GetParent(m_hWnd), changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose() { ::SendMessageW(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0); }

// Sheets.

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { set_up(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT caption_id, CWnd* parent, UINT select_page) {
  caption_.LoadString(caption_id);
  set_up(parent, select_page);
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT select_page) : caption_(caption) {
  set_up(parent, select_page);
}

void CPropertySheet::set_up(CWnd* parent, UINT select_page) {
  parent_ = parent;
  m_psh.dwSize = sizeof(PROPSHEETHEADERW);
  m_psh.dwFlags = PSH_PROPSHEETPAGE;
  m_psh.nStartPage = select_page;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  pages_.push_back(page);
  if (!m_hWnd) return;
  const HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page->m_psp);
  SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle));
  DestroyPropertySheetPage(handle);
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  if (m_hWnd) SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(index), 0);
  pages_.erase(pages_.begin() + index);
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  return at == pages_.end() ? -1 : static_cast<int>(at - pages_.begin());
}

int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return static_cast<int>(m_psh.nStartPage);
  const auto current = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]->m_hWnd && pages_[i]->m_hWnd == current) return static_cast<int>(i);
  }
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int index) {
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

CTabCtrl* CPropertySheet::GetTabControl() const { return tab_.m_hWnd ? &tab_ : nullptr; }

void CPropertySheet::SetTitle(LPCWSTR title, UINT style) {
  caption_ = title;
  m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (style & PSH_PROPTITLE);
  if (m_hWnd) SetWindowText((style & PSH_PROPTITLE) ? CString(u"Properties for ") + title : CString(title));
}

BOOL CPropertySheet::PressButton(int button) {
  SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button));
  return TRUE;
}

void CPropertySheet::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

INT_PTR CPropertySheet::run(bool modal) {
  records_.clear();
  for (CPropertyPage* page : pages_) {
    PROPSHEETPAGEW record = page->m_psp;
    if (!record.hInstance) record.hInstance = AfxGetResourceHandle();
    records_.push_back(record);
  }
  m_psh.dwFlags |= PSH_PROPSHEETPAGE;
  m_psh.dwFlags = modal ? (m_psh.dwFlags & ~PSH_MODELESS) : (m_psh.dwFlags | PSH_MODELESS);
  m_psh.hwndParent = parent_ ? parent_->m_hWnd : nullptr;
  m_psh.hInstance = AfxGetResourceHandle();
  m_psh.pszCaption = caption_;
  m_psh.nPages = static_cast<UINT>(records_.size());
  m_psh.ppsp = records_.data();
  winplat::ui::set_creation_hook(attach_sheet, this);
  const INT_PTR result = winplat::ui::run_property_sheet(m_psh, nullptr, nullptr);
  winplat::ui::set_creation_hook(nullptr, nullptr);
  return result;
}

INT_PTR CPropertySheet::DoModal() { return run(true); }

BOOL CPropertySheet::Create(CWnd* parent) {
  if (parent) parent_ = parent;
  return run(false) != 0;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) {
  tab_.Attach(::GetDlgItem(m_hWnd, IDC_PROPSHEET_TAB));
  if (!stacked_) tab_.ModifyStyle(TCS_MULTILINE, TCS_SINGLELINE);
  return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog() { return static_cast<BOOL>(Default()); }

void CPropertySheet::PostNcDestroy() { tab_.Detach(); }
