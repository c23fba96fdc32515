#pragma once
// Property sheets and pages of the dialog framework.

#include <vector>

#include "ui/afxcmn.h"
#include "ui/afxwin.h"
#include "ui/commdlg.h"

class WINPLAT_VISIBLE CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT template_id, UINT caption_id = 0);
  explicit CPropertyPage(LPCWSTR template_name, UINT caption_id = 0);

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  virtual void OnOK();
  virtual void OnCancel();
  virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
  virtual void PostNcDestroy();
  // Tells the sheet the page has (or no longer has) changes to apply: the Apply button follows.
  void SetModified(BOOL changed = TRUE);
  void CancelToClose();

  PROPSHEETPAGEW m_psp{};

 private:
  void set_up(LPCWSTR template_name, UINT caption_id);
  CString caption_;
  bool first_set_active_ = true;
};

class WINPLAT_VISIBLE CPropertySheet : public CWnd {
 public:
  CPropertySheet();
  explicit CPropertySheet(UINT caption_id, CWnd* parent = nullptr, UINT select_page = 0);
  explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT select_page = 0);

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  CTabCtrl* GetTabControl() const;
  void SetTitle(LPCWSTR title, UINT style = 0);
  // Stacked (the default): the tabs take as many rows as they need; else one row that scrolls.
  void EnableStackedTabs(BOOL stacked) { stacked_ = stacked != FALSE; }
  BOOL PressButton(int button);
  void EndDialog(int result);

  virtual INT_PTR DoModal();
  BOOL Create(CWnd* parent = nullptr);
  virtual BOOL OnInitDialog();
  virtual void PostNcDestroy();

  PROPSHEETHEADERW m_psh{};

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM wparam, LPARAM lparam);
  DECLARE_MESSAGE_MAP()

 private:
  void set_up(CWnd* parent, UINT select_page);
  INT_PTR run(bool modal);
  std::vector<CPropertyPage*> pages_;
  std::vector<PROPSHEETPAGEW> records_;
  CString caption_;
  CWnd* parent_ = nullptr;
  bool stacked_ = true;
  mutable CTabCtrl tab_;
};

// The common open and save dialogs. The filter is the framework's: pairs separated by '|', ending "||".
class WINPLAT_VISIBLE CFileDialog : public CDialog {
 public:
  explicit CFileDialog(BOOL open_file_dialog, LPCWSTR default_extension = nullptr, LPCWSTR file_name = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                       CWnd* parent = nullptr);
  virtual INT_PTR DoModal();
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;

  OPENFILENAMEW m_ofn{};

 private:
  BOOL open_;
  std::u16string filter_;
  std::u16string default_extension_;
  WCHAR file_[MAX_PATH * 4] = {};
};
