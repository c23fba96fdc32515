#pragma once
// CUserPreferences: the tab of the document property sheet with the user's own choices: the unit of the
// dialogs, the language of the user interface, whether the printer information is updated automatically for
// this user, the profiles (Templates) and accounting. Units, language and the conflicts flag reach the user's
// stored settings at once; the DEVMODE fields follow the sheet's OK or Cancel.

#include <cstdint>

#include "entry/help_paths.h"
#include "sheet/page_titles.h"
#include "sheet/property_sheet_context.h"
#include "sheet/scalable_bmp.h"
#include "ui/afxdlgs.h"

class CUserPreferences : public CPropertyPage {
 public:
  // The sheet keeps the title table and its page presence slots alive; the page retitles the tabs from them
  // when the language changes.
  CUserPreferences(PropertySheetContext* context, const PageTitleEntry* titles, int titleCount,
                   const std::int32_t* pagePresent);
  ~CUserPreferences();

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();
  BOOL OnApply();
  BOOL OnSetActive();
  BOOL OnKillActive();

  afx_msg void OnTemplates();
  afx_msg void OnSelchangeLanguage();
  afx_msg void OnDefault();
  afx_msg void OnUnits();
  afx_msg void OnAccounting();
  afx_msg void OnUpdateSwitch();
  afx_msg void OnPaint();
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  DriverDevMode& DevMode() const { return *context_->devMode; }
  PrinterDescription& Description() const { return *context_->description; }

  void LabelPage();
  void FillLanguageList();
  void SetUpUpdateSwitch();
  void RefreshAccountingButton();
  // The units, the conflicts flag and the language as the DEVMODE holds them now.
  void ShowFromDevMode();
  // Stores the language of list item `item` and switches the sheet over to it.
  void ChangeLanguage(int item);
  // Texts, tabs and help follow the DEVMODE's language.
  void SwitchLanguage();
  void RetitleTabs();
  void ShowUnits(std::int32_t unitsMm);
  // The units and the conflicts flag from the controls into the DEVMODE.
  void SaveToDevMode();

  PropertySheetContext* context_;
  const PageTitleEntry* titles_;
  int titleCount_;
  const std::int32_t* pagePresent_;
  CButton millimetre_;
  CButton updateSwitch_;
  CComboBox languageList_;
  CScalableBMP picture_;
  WCHAR host_[256] = {};  // the printer host of "DF5A4", read when the printer has a back channel
  WCHAR helpPath_[kHelpPathCapacity] = {};  // the context's help path after a language change
  std::int32_t shownLanguage_ = 0;
};
