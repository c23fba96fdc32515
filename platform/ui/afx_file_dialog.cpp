// CFileDialog over GetOpenFileNameW and GetSaveFileNameW.

#include <algorithm>

#include "ui/afxdlgs.h"

CFileDialog::CFileDialog(BOOL open_file_dialog, LPCWSTR default_extension, LPCWSTR file_name, DWORD flags,
                         LPCWSTR filter, CWnd* parent)
    : open_(open_file_dialog) {
  m_pParentWnd = parent;
  if (filter) {
    // "Text|*.txt|All|*.*||" becomes the double-NUL list the dialog takes.
    filter_ = filter;
    std::replace(filter_.begin(), filter_.end(), u'|', u'\0');
    filter_ += u'\0';
  }
  if (default_extension) default_extension_ = default_extension;
  if (file_name) {
    const std::u16string name = file_name;
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), std::size(file_) - 1), file_);
  }
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
  m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
  m_ofn.nFilterIndex = filter_.empty() ? 0 : 1;
  m_ofn.lpstrDefExt = default_extension_.empty() ? nullptr : default_extension_.c_str();
  m_ofn.lpstrFile = file_;
  m_ofn.nMaxFile = static_cast<DWORD>(std::size(file_));
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  const BOOL chosen = open_ ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
  return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const { return CString(m_ofn.lpstrFile + m_ofn.nFileOffset); }

CString CFileDialog::GetFileExt() const {
  const CString path = GetPathName();
  return m_ofn.nFileExtension < path.GetLength() ? path.Mid(m_ofn.nFileExtension) : CString();
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  const int dot = name.ReverseFind(u'.');
  return dot < 0 ? name : name.Left(dot);
}
