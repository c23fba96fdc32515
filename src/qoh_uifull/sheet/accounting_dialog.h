#pragma once
// CAccountingDialog: the driver's own accounting dialog. The user switches accounting on for the job and
// enters a user ID and an account ID; OK writes them into the job's DEVMODE. Printers whose description has a
// job ticket take free-text ids; the others take numeric ids of at most 9 digits.
// Free-text ids are kept exactly as typed: the job ticket escapes them where it writes them.

#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class CAccountingDialog : public CDialog {
 public:
  explicit CAccountingDialog(CWnd* parent);

  // Set by the caller before DoModal; the dialog edits the context's DEVMODE on OK.
  PropertySheetContext* m_context = nullptr;

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnDefault();
  afx_msg void OnEnableClicked();
  afx_msg void OnUserNumberChange();
  afx_msg void OnAccountNumberChange();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  bool FreeTextMode() const;
  int UserEditId() const;
  int AccountEditId() const;
  void SetTexts();
  void ShowModePair();
  void EnableModePair(bool enable);
  void KeepDigitsOnly(int editId);

  CButton enableBox_;
  int enabled_ = 0;
  CString userId_;          // free-text mode
  CString userName_;        // the Windows user, shown and written as the job's user name
  CString accountId_;       // free-text mode
  CString accountNumber_;   // numeric mode
  CString userNumber_;      // numeric mode
};
