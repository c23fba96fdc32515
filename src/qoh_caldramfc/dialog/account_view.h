#pragma once
// CAccountView: the accounting dialog. The user sees the accounting fields of the printer's definition (given
// by the caller, downloaded from the printer's host or read from the cache file) as a tree, enters their
// values in the editor that fits each field's type, and OK stores them per user ("F3218" and "F3219") for the
// next jobs.
//
// The work is spread over files by job: account_view.cpp (creation, initialisation and the buttons),
// definition_load.cpp (download and its fall-backs), field_tree.cpp (the tree), field_selection.cpp and
// value_lists.cpp (the editors), value_apply.cpp (Apply with its checks), account_help.cpp (context help).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "parser/xml_parser.h"
#include "settings/item_edits.h"
#include "settings/xml_string.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"

class CAccountView : public CDialog {
 public:
  // DownloadDefinition's answers.
  static constexpr int kDefinitionLoaded = 1;
  static constexpr int kGiveUp = 200;
  static constexpr int kNotConfigured = 300;
  // The third answer of DoModal beside IDOK and IDCANCEL: the definition is unusable.
  static constexpr int kUnusable = 200;
  // Codes of the error dialog.
  static constexpr int kCommunicationError = 1012;
  static constexpr int kCorruptedConfigurationError = 1013;
  static constexpr int kNotConfiguredError = 1014;

  explicit CAccountView(CWnd* parent);
  ~CAccountView();

  // ---- Set by the caller before DoModal ----------------------------------------------------------------
  const char16_t* host = nullptr;  // the caller's; outlives the dialog
  HANDLE printer = nullptr;
  int language = 0;
  const char16_t* helpFile = nullptr;  // the caller's
  std::u16string cachePath;
  std::u16string userName;
  std::u16string accountingUrl;
  // The URL provider's answer: only -1 (unchanged since the last check) lets the cache file serve.
  int urlCheck = 0;
  // A definition the caller has already fetched; empty when the dialog fetches it.
  std::u16string definitionText;
  int printTime = 0;
  int gateOkOnRequired = 0;
  int reportErrors = 0;

  // ---- Read by the caller after DoModal ----------------------------------------------------------------
  // 1 when the download failed and errors were not to be reported.
  int fallBack = 0;

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL PreTranslateMessage(MSG* message);
  BOOL OnInitDialog();
  void OnCancel();

  afx_msg void OnBnClickedOk();
  afx_msg void OnBnClickedRefresh();
  afx_msg void OnBnClickedBrowse();
  afx_msg void OnBnClickedApply();
  afx_msg void OnSelchangedFieldTree(NMHDR* header, LRESULT* result);
  afx_msg void OnSetfocusValueList();
  afx_msg void OnSetfocusDependentList();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // The selected field: what the editors work on.
  struct CurrentField {
    int image = 0;       // 0 on the printer, 1/2 optional without/with value, 3/4 required without/with
    int listKind = 0;    // metadata type: 1 "text", 2 "enum", 3 "hashtable", 0 other
    int editorKind = 0;  // type: 1 "text", 2 "password", 3 "enum", 4 "textarea", 0 other
    std::u16string fieldId;
    std::u16string caption;
    int selected = 0;
    int editorId = 0;
    int listIndex = -1;
    HLOCAL itemData = nullptr;
    std::u16string value;
    HTREEITEM item = nullptr;
    int clearField = 0;
    int sovantaField = 0;
  };

  // ---- Dialog (account_view.cpp) -----------------------------------------------------------------------
  void LoadDialogTexts();
  std::u16string Text(UINT textId) const;
  void ShowAccountingError(int errorCode, const std::u16string& insert = {});
  // The error dialog for a registry error of storing the entered values.
  void ShowStoreFailure(LONG failure);
  void ShowFolderOfCachePath();
  void ReadStores();
  // At print time: writes the clear list of the given definition and removes its fields' stored values.
  void ClearOneJobValues();
  // Sets the parser's members for a load and tells it the user context.
  void PrepareParser();
  void ApplyStoredValuesToDefinition();
  void SaveDefinitionOnOk();
  void EndAsOk();

  // ---- Definition (definition_load.cpp) ----------------------------------------------------------------
  int DownloadDefinition();
  void EmptyTree();
  // The cache file's text for a definition the host did not give as one; false when it cannot be read.
  bool ReadCacheInstead(std::u16string& text);
  void InitFromCacheFile();

  // ---- Tree (field_tree.cpp) ---------------------------------------------------------------------------
  void FillFieldTree();
  // The fill's items, with the stored values read (and cleared) through the fill's edits of the two stores.
  void AddFieldItem(const std::u16string& caption, ItemEdits& values, ItemEdits& displays);
  void AddDependentFieldItem(const std::u16string& parentId, const std::u16string& caption,
                             const std::u16string& required, const std::u16string& id, int passwordKind,
                             ItemEdits& values, ItemEdits& displays);
  HTREEITEM FindItemByFieldId(const std::u16string& fieldId) const;
  // The item's data made the current field's id and stored value (as read, or as given); 1 when it has one.
  int SetItemValueData(HTREEITEM item);
  int SetItemValueData(HTREEITEM item, const std::u16string& value);
  std::u16string GetItemCaption(HTREEITEM item) const;
  void ClearItemValue(HTREEITEM item);
  void ClearChildValues(HTREEITEM item);
  int FindMissingRequired(HTREEITEM start) const;
  void UpdateStatusIcons();
  void MarkItemUnset(HTREEITEM item);
  void FreeItemData(HTREEITEM start);
  void WriteMissingFlag();
  void ShowNoDataState();
  void SetItemImage(HTREEITEM item, int image);
  std::u16string ItemText(const std::u16string& caption, const std::u16string& fieldId, bool password,
                          ItemEdits& displays) const;
  void RecomputeRequiredMissing();
  void GateOk();

  // ---- Editors (field_selection.cpp, value_lists.cpp) --------------------------------------------------
  int ShowTextEditor(int editorId, int& stored, HTREEITEM item, bool showDisplayText);
  int ShowPasswordEditor(int& stored);
  int ShowStoredEnumValue();
  int ShowWideTextHint(const std::u16string& text);
  int ShowInvalidValue(const std::u16string& caption);
  int HideEditors();
  int ResetCurrentField();
  CComboBox& ActiveList();
  // Empties the active list; the ids its entries point to go with it.
  void EmptyActiveList();
  // One entry of the value lists; its data points to an id the dialog keeps.
  int AddListEntry(CComboBox& list, const std::u16string& caption, const std::u16string* id);
  bool CollectEntries(std::vector<std::pair<std::u16string, std::u16string>>& entries);
  std::u16string ParentValue(HTREEITEM parent) const;

  // ---- Apply (value_apply.cpp) -------------------------------------------------------------------------
  int ApplyFieldValue();
  bool TakeEditedValue(std::u16string& value, std::u16string& displayText, bool& emptied);
  bool CheckEnumerationValue(std::u16string& value);
  bool CheckHashedValue(std::u16string& value);
  void RejectValue(std::u16string& value);
  void StoreAppliedValue(const std::u16string& value, const std::u16string& displayText, bool emptied);

  // ---- Controls ----------------------------------------------------------------------------------------
  CEdit wideTextBox_;
  CStatic statusLight_;
  CStatic captionLabel_;
  CStatic fieldStateIcon_;
  CEdit storageFolderBox_;
  CEdit textEditor_;
  CEdit passwordEditor_;
  CEdit textAreaEditor_;
  CComboBox valueList_;
  CComboBox sortedValueList_;
  CComboBox* activeValueList_ = &valueList_;
  CTreeCtrl fieldTree_;
  // The tree's item of each field id, kept while the tree is filled and emptied with it.
  std::unordered_map<std::u16string, HTREEITEM> fieldItems_;
  CStatic dialogIconBox_;

  // ---- State -------------------------------------------------------------------------------------------
  std::u16string driverName_;
  HICON dialogIcon_ = nullptr;
  int valuesChanged_ = 0;
  HMODULE resourceModule_ = nullptr;
  CurrentField current_;
  CImageList imageList_;
  CXMLString valueStore_;
  CXMLString displayStore_;
  std::u16string storageFolder_;
  CXMLParser parser_;
  int endCode_ = 1;
  int requiredMissing_ = 1;
  int treeFilled_ = 0;
  int ignoreSelection_ = 0;
  int notConfigured_ = 0;
  // The ids the entries of the value lists point to, while the lists hold them.
  std::vector<std::unique_ptr<std::u16string>> entryIds_;
};
