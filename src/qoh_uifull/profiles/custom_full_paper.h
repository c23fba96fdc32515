#pragma once
// CCustomFullPaper: the modal "Custom size" dialog that the Basic page opens. It shows the printer's shared
// list and the user's local list of custom sizes as the two branches of a tree, makes a size (typed in the
// unit of the job, or taken from a printer form), saves it into either list under a name, replaces or deletes
// entries, moves entries between the lists by drag and drop, and imports and exports the lists. The lists
// are written back only by Close; the opener reads m_modified afterwards, however the dialog ended.
//
// Each child of a root carries a heap CustomSizeRecord as its item data, owned by the item. The export and
// import of the lists run while the dialog is open and work on the public members below.

#include <cstdint>
#include <memory>

#include "profiles/custom_size_entry.h"
#include "profiles/custom_size_lists.h"
#include "profiles/settings_file_transfer.h"
#include "sheet/property_sheet_context.h"
#include "sheet/system_custom_paper.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"

// The timer that scrolls and highlights while an entry is dragged.
inline constexpr UINT_PTR kCustomSizeDragTimer = 1;

class CCustomFullPaper : public CDialog {
 public:
  explicit CCustomFullPaper(CWnd* parent);
  ~CCustomFullPaper();

  PropertySheetContext* context = nullptr;  // set by the opener before DoModal
  int m_metric = 0;                         // nonzero millimetres, 0 inches
  int m_canEditShared = 0;                  // the user may change the shared list
  int m_modified = 0;                       // a list was changed (stored or not)
  CTreeCtrl m_tree;
  HTREEITEM m_sharedRoot = nullptr;
  HTREEITEM m_localRoot = nullptr;
  int m_sharedCount = 0;
  int m_localCount = 0;
  int m_totalCount = 0;
  TransferFilter m_filter = {};  // the export and import build their file dialogs' filter here

  // From the given root on, expands each root and the first child of each root that has children; the item
  // is left at the last root visited.
  void ExpandRootItems(HTREEITEM* item);
  // 1 when a child of the root has exactly the record's name, with a copy of its record and the item; else 0.
  int FindEntryInList(HTREEITEM root, const CustomSizeRecord* record, CustomSizeRecord* found, HTREEITEM* foundItem);
  // Takes the record's five numbers (not its name) into the item's record and selects the item; 0 without item.
  int UpdateEntryItem(HTREEITEM item, const CustomSizeRecord* record);
  // 1 when the record's size lies within the printer's custom-size limits in the dialog's unit.
  int IsEntryWithinLimits(const CustomSizeRecord* record);
  // Appends a copy of the record to the local list and counts it. 0 when no memory.
  int AddLocalEntry(const CustomSizeRecord* record);
  // Export all is enabled exactly when a list holds an entry.
  void UpdateExportButton();

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnDestroy();
  afx_msg void OnDelete();
  afx_msg void OnSaveLocal();
  afx_msg void OnSaveShared();
  afx_msg void OnExportAll();
  afx_msg void OnImport();
  afx_msg void OnChangeName();
  afx_msg void OnTreeSelChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  // Drag and drop of an entry onto the other list's root.
  afx_msg void OnBeginDrag(NMHDR* notice, LRESULT* result);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* window);
  afx_msg void OnTimer(UINT_PTR timer);
  // The size fields.
  afx_msg void OnSelectSource();
  afx_msg void OnChangeWidthMm();
  afx_msg void OnChangeLengthMm();
  afx_msg void OnKillFocusWidthMm();
  afx_msg void OnKillFocusLengthMm();
  afx_msg void OnChangeWidthInch();
  afx_msg void OnChangeLengthInch();
  afx_msg void OnKillFocusWidthInch();
  afx_msg void OnKillFocusLengthInch();
  afx_msg void OnDeltaPosWidthInch(NMHDR* notice, LRESULT* result);
  afx_msg void OnDeltaPosLengthInch(NMHDR* notice, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // Whole millimetres or hundredths of an inch, as the fields show and enforce them.
  struct FieldRange {
    std::int32_t min = 0;
    std::int32_t max = 0;
  };
  // The entered size in the dialog's unit: tenths of a millimetre or hundredths of an inch.
  struct EnteredSize {
    std::int32_t width = 0;
    std::int32_t length = 0;
  };

  CString Text(UINT textId);
  void TranslateControls();
  void LoadCustomSizeLists(CustomSizeEntry* shared, CustomSizeEntry* local);
  void FillSizeTree(const CustomSizeEntry* shared, const CustomSizeEntry* local);
  HTREEITEM AddEntryItem(HTREEITEM root, const CustomSizeRecord& record);
  void CreateImageList();
  static CustomSizeRecord* RecordOf(const CTreeCtrl& tree, HTREEITEM item);
  bool IsSharedItem(HTREEITEM item) const;
  void RecountEntries();
  void SetButtonStates(bool saveShared, bool saveLocal, bool remove);
  int SaveSizeToList(const CString& name, bool shared);
  void SaveAndUpdateButtons(bool shared);
  // Tells the user that the shared (or local) list holds no more entries.
  void WarnListFull(bool shared);
  // Tells the user that the list under `root` already holds a size of that name.
  void WarnNameInList(HTREEITEM root);
  LONG WriteList(HTREEITEM root, bool shared);
  void FreeEntryRecords();

  // Drag and drop.
  HTREEITEM TreeItemAt(CPoint screenPoint, UINT* flags);
  void SetDropTarget(HTREEITEM item);
  void EndDrag();
  void MoveEntryItem(HTREEITEM target);

  // The size fields.
  void SetUpSizeFields();
  void ShowUnitControls();
  void FillSourceList();
  void SelectCustomSource();
  void ShowMinimumSize();
  void ShowEntrySize(HTREEITEM item, CustomSizeRecord* record);
  EnteredSize ReadEnteredSize();
  CustomSizeEntry MakeEnteredEntry(const CString& name, EnteredSize size);
  void SwapEnteredSize(EnteredSize* size);
  void EndSourceMode();
  void FilterInchEdit(int field, int characterLimit, const CString& defaultText);
  std::int32_t ReadInchEditClamped(int field, FieldRange range);
  void StepInchEdit(int field, FieldRange range, int step);
  CString FormatInchValue(std::int32_t value, bool thousandths);
  std::int32_t ReadHundredthsFromEdit(int field);
  void ValidateMillimetreField(int field, int threshold, FieldRange range);
  void ClampMillimetreField(int field, CSpinButtonCtrl& spin, FieldRange range);

  CComboBox m_source;
  CSpinButtonCtrl m_widthSpin;
  CSpinButtonCtrl m_lengthSpin;
  CString m_name;
  std::unique_ptr<CImageList> m_images;
  std::unique_ptr<CustomSizeEntry[]> m_sharedSizes;
  std::unique_ptr<CustomSizeEntry[]> m_localSizes;

  // Size fields.
  FieldRange m_widthRange;
  FieldRange m_lengthRange;
  CustomSizeBounds m_limits{};
  CSystemCustomPaper m_systemPaper;
  FORM_INFO_1W* m_forms = nullptr;
  int m_formCount = 0;
  CString m_widthDefaultText;
  CString m_lengthDefaultText;
  int m_widthCharLimit = 0;
  int m_lengthCharLimit = 0;
  bool m_sizeFromSource = false;
  bool m_writingSource = false;  // OnSelectSource writes the fields: source mode stays
  std::int32_t m_sourceLength = 0;  // thousandths of a millimetre
  std::int32_t m_sourceWidth = 0;
  std::int32_t m_sourceLengthInch = 0;
  std::int32_t m_sourceWidthInch = 0;
  bool m_fieldsReady = false;

  // Drag and drop.
  bool m_dragging = false;
  HTREEITEM m_dragItem = nullptr;
  HTREEITEM m_dropTarget = nullptr;
  std::unique_ptr<CImageList> m_dragImage;
};
