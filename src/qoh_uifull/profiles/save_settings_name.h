#pragma once
// SaveSettingsName: the "Save settings" dialog that asks for the name of a new template. It refuses a name
// holding a backslash, the default template's name in any letter case and names of more than 20 characters,
// and keeps the dialog open for a correction.

#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class SaveSettingsName : public CDialog {
 public:
  explicit SaveSettingsName(CWnd* parent);

  // The context gives the texts' language and the error dialog's printer and module; set before DoModal.
  void SetContext(PropertySheetContext* context) { context_ = context; }
  // After IDOK: the name as typed (letter case and blanks kept); it may be empty.
  const CString& name() const { return name_; }

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

 private:
  void RefuseName();

  PropertySheetContext* context_ = nullptr;
  CString name_;
};
