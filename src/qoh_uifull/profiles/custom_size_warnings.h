#pragma once
// The custom size warnings. CCustomSizeExists asks whether a size of the same name is replaced by the new
// one; the three list dialogs show the sizes of an import that were not added, each those of one status:
// out of range (CCustomSizeValidity), a name already taken (CCustomSizeShStExist), or the local list full
// (CCustomFullList). Each is bound to the sheet's context with SetContext before DoModal: texts, language,
// unit and the user's name come from it.

#include <cstdint>
#include <initializer_list>

#include "profiles/custom_size_entry.h"
#include "profiles/custom_size_import.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class CCustomSizeExists : public CDialog {
 public:
  // sharedList 1: the existing size is in the shared list; 0: in the local list. Both sizes are copied.
  CCustomSizeExists(std::int32_t sharedList, const CustomSizeEntry& existing, const CustomSizeEntry& replacement,
                    CWnd* parent);

  void SetContext(PropertySheetContext* context);
  // After DoModal: 1 when the user chose to replace the existing size, else 0.
  std::int32_t IsReplaceChosen() const { return m_replace; }

 protected:
  BOOL OnInitDialog();
  afx_msg void OnYes();
  afx_msg void OnNo();
  DECLARE_MESSAGE_MAP()

 private:
  // "(210x297) mm", or "(8.26x11.69) inch" in the job's language.
  CString DimensionsText(const CustomSizeEntry& size);

  CustomSizeEntry m_existing;
  CustomSizeEntry m_new;
  PropertySheetContext* m_context = nullptr;
  std::int32_t m_metric = 0;
  std::int32_t m_sharedList = 0;
  std::int32_t m_replace = 0;
};

// The common form of the three list dialogs: a list of the import's sizes of one status, one line each,
// "Name (WxL) unit", sorted by the list box.
class CCustomSizeImportWarning : public CDialog {
 public:
  void SetContext(PropertySheetContext* context);

 protected:
  struct TextRow {
    int controlId;
    UINT textId;
  };
  CCustomSizeImportWarning(UINT templateId, int listId, ImportStatus shown, const CustomSizeImportList* import,
                           CWnd* parent);

  BOOL OnInitDialog();
  virtual void TranslateControls() = 0;
  void SetTexts(std::initializer_list<TextRow> rows);
  CString Text(UINT textId);

 private:
  CString LineOf(const CustomSizeRecord& record) const;

  int m_listId;
  ImportStatus m_shown;
  const CustomSizeImportList* m_import;
  PropertySheetContext* m_context = nullptr;
  std::int32_t m_metric = 0;
};

// Imported sizes outside the printer's custom-size limits.
class CCustomSizeValidity : public CCustomSizeImportWarning {
 public:
  CCustomSizeValidity(const CustomSizeImportList* import, CWnd* parent);

 protected:
  void TranslateControls() override;
};

// Imported sizes named as a standard size, or as a shared size the user may not change.
class CCustomSizeShStExist : public CCustomSizeImportWarning {
 public:
  CCustomSizeShStExist(const CustomSizeImportList* import, CWnd* parent);

 protected:
  void TranslateControls() override;
};

// Imported sizes that found the local list full.
class CCustomFullList : public CCustomSizeImportWarning {
 public:
  CCustomFullList(const CustomSizeImportList* import, CWnd* parent);

 protected:
  void TranslateControls() override;
};
