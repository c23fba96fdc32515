#pragma once
// CPrinterNameDlg: asks for the host name or address of the printer's controller before a connection. A
// name of blanks only is refused; the accepted name loses its leading and trailing blanks.

#include "base/wintypes.h"
#include "ui/afxwin.h"

inline constexpr int kPrinterNameChars = 128;  // the callers' buffer, terminator included

class CPrinterNameDlg : public CDialog {
 public:
  CPrinterNameDlg(int languageIndex, HANDLE printer);

  // The text the dialog keeps: the offered name before DoModal, the accepted one after OK.
  void SetPrinterNameText(const CString& name) { name_ = name; }
  CString GetPrinterNameText() const { return name_; }

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int languageIndex_;
  HANDLE printer_;
  CString name_;
};

// Runs the dialog over the caller's 128-character name: IDOK (1) with the accepted name written back, at
// most 127 characters, or IDCANCEL (2) with the name untouched.
int AskNewPrinterName(WCHAR name[kPrinterNameChars], unsigned languageIndex, HANDLE printer);
