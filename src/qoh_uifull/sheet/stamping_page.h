#pragma once
// CStampingPropertyPage: the Stamping tab of the document property sheet. A user who may write the
// printer's values defines there the printer's stamp (whether there is one and whether it is mandatory,
// its position, text with fields, font and size), which all users share; every user chooses whether the
// job carries an optional stamp. The definition stays in the page until the sheet applies, and is written
// then only when the user changed it here; a profile applied meanwhile drops it.

#include <cstdint>
#include <string>

#include "sheet/list_ctrl_hidden_scroll.h"
#include "sheet/property_sheet_context.h"
#include "sheet/scalable_bmp.h"
#include "sheet/stamping_page_definition.h"
#include "ui/afxcmn.h"
#include "ui/afxdlgs.h"

class CStampingPropertyPage : public CPropertyPage {
 public:
  CStampingPropertyPage();
  ~CStampingPropertyPage();

  // The sheet hands the page its context before the page is added.
  void SetContext(PropertySheetContext* context) { context_ = context; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL PreTranslateMessage(MSG* message);
  BOOL OnInitDialog();
  BOOL OnApply();
  BOOL OnSetActive();
  BOOL OnKillActive();

  afx_msg void OnHelpButton();
  afx_msg void OnDefault();
  afx_msg void OnInsertFieldButton();
  afx_msg void OnJobStampNone();
  afx_msg void OnJobStampAllPages();
  afx_msg void OnSelectionChange();
  afx_msg void OnPositionChange();
  afx_msg void OnFontChange();
  afx_msg void OnTextChange();
  afx_msg void OnTextUpdate();
  afx_msg void OnFieldListClick(NMHDR* header, LRESULT* result);
  afx_msg void OnControlFocus();
  afx_msg void OnSizeKillFocus();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  DriverDevMode& DevMode() const { return *context_->devMode; }
  const PrinterDescription& Description() const { return *context_->description; }
  CString Text(std::int32_t textId) const;

  // The lists and texts in the page's language, then the held definition shown in them.
  void BuildInShownLanguage();
  void FillFontList();
  void FillFieldList();
  void ShowDefinition();
  void ShowSize(std::int32_t size);
  // Reads the text, the font and the size from their controls into the held definition.
  void TakeDefinitionFromControls();
  std::int32_t FontSizeFromControls();

  void ApplySelection();
  void ShowJobStamp();
  void ShowPositionIcon();
  void ApplyControlStates();
  void ShowFullPageWarning();

  void ShowFieldList();
  void HideFieldList();
  void InsertSelectedField();
  void PutCaret(std::size_t caret);
  void MarkChanged() { SetModified(TRUE); }

  // The job's stamp choice into the DEVMODE; a stamp needs the full page printed.
  void SaveJobStamp();
  // Writes the held definition when the user changed it since it was read.
  void WriteDefinitionIfChanged();

  PropertySheetContext* context_ = nullptr;
  std::int32_t shownLanguage_ = 0;
  StampDefinition definition_;  // as the page shows it
  StampDefinition stored_;      // as last read from (or written to) the printer
  bool writable_ = false;
  bool fieldListShown_ = false;
  std::size_t caret_ = 0;
  bool caretKept_ = false;  // the next text change keeps the saved caret

  CEdit text_;
  CListCtrlHiddenScroll fieldList_;
  CStatic positionIcon_;
  CComboBox font_;
  CComboBox position_;
  CComboBox selection_;
  CSpinButtonCtrl sizeSpin_;
  CScrollBar caretBar_;
  CScalableBMP picture_;
};
