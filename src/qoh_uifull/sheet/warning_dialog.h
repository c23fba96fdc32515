#pragma once
// CWarningDialog: tells the user that the driver cannot install its plot driver for AutoCAD (the user lacks the
// rights), with a check box that stops the warning for this user. It has no Cancel button; only OK reports the
// box.

#include "base/wintypes.h"
#include "ui/afxwin.h"

class CWarningDialog : public CDialog {
 public:
  explicit CWarningDialog(CWnd* parent);

  // Set by the caller before DoModal: the language and printer of the texts.
  int m_languageIndex = 0;
  HANDLE m_printer = nullptr;
  // After IDOK: 1 when the user asked not to be warned again.
  int m_checkResult = 0;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void SetTextOf(int controlId, UINT stringId, HMODULE* cache);

  CButton dontShowAgain_;
};
