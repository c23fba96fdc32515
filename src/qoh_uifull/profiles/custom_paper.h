#pragma once
// CCustomPaper: the simple custom size dialog over one list of up to 99 named sizes. The user starts from a
// printer form or types a width and a length within the printer's custom-size limits, names the size and
// saves it, selects a saved size to see it again, and deletes sizes. The creator fills the list and the
// settings below before DoModal and reads the list back afterwards; the dialog stores nothing itself.

#include <array>
#include <cstdint>

#include "profiles/custom_size_entry.h"
#include "sheet/property_sheet_context.h"
#include "sheet/system_custom_paper.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"

// The most sizes the dialog's list takes, one less than the room it has.
inline constexpr std::int32_t kSimpleCustomSizeLimit = kCustomSizeCapacity - 1;

class CCustomPaper : public CDialog {
 public:
  explicit CCustomPaper(CWnd* parent);

  // Set by the creator before DoModal; the sizes are read back afterwards. Of an entry the dialog uses the
  // name, `length` and `width`, in the dialog's unit (whole millimetres or tenths of an inch), length the
  // larger.
  std::array<CustomSizeEntry, kCustomSizeCapacity> m_sizes{};
  std::int32_t m_sizeCount = 0;
  std::int32_t m_modified = 0;     // 1 once Save or Delete ran
  std::int32_t m_metric = 0;       // 1 millimetres, 0 tenths of an inch
  std::int32_t m_language = 0;     // language index of the texts
  std::int32_t m_editEnabled = 0;  // enables Save and Delete
  PropertySheetContext* m_context = nullptr;
  CString m_name;                  // the name edit, copied at Close

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();

  afx_msg void OnSave();
  afx_msg void OnDelete();
  afx_msg void OnSelchangeSizeList();
  afx_msg void OnSelchangeFormCombo();
  afx_msg void OnChangeWidth();
  afx_msg void OnChangeLength();
  afx_msg void OnKillfocusWidth();
  afx_msg void OnKillfocusLength();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct SizeField {
    int edit;
    CSpinButtonCtrl* spin;
    std::int32_t minimum;
    std::int32_t maximum;
    int digits;  // typed digits past which the value is brought into range
  };
  SizeField WidthField();
  SizeField LengthField();

  CString Text(UINT textId);
  void TranslateControls();
  void SetLimits();
  void ShowRanges();
  void LoadForms();
  void ValidateTyping(const SizeField& field);
  void ClampOnLeaving(const SizeField& field);
  // The entry of exactly this name, or -1.
  std::int32_t FindSize(const CString& name) const;
  void Attention(UINT textId);

  std::int32_t m_minWidth = 0;
  std::int32_t m_maxWidth = 0;
  std::int32_t m_minLength = 0;
  std::int32_t m_maxLength = 0;
  CSystemCustomPaper m_systemForms;
  FORM_INFO_1W* m_forms = nullptr;
  std::int32_t m_formCount = 0;
  CComboBox m_formCombo;
  CListBox m_sizeList;
  CSpinButtonCtrl m_lengthSpin;
  CSpinButtonCtrl m_widthSpin;
};
