#pragma once
// CBasicPropertyPage: the first tab of the document property sheet. It edits the job's page size and
// orientation, media source and media type, copies with collation and page order, and the document workflow,
// and shows what the printer reported in the information tree. The page holds the caller's lock while it
// starts (the printer query runs then) and leaves it once it has started.

#include <cstdint>

#include "sheet/basic_workflow.h"
#include "sheet/media_combo.h"
#include "sheet/media_type_combo.h"
#include "sheet/page_titles.h"
#include "sheet/printer_info_tree.h"
#include "sheet/printer_query_state.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxcmn.h"
#include "ui/afxdlgs.h"

// How ShowPaperList refills the page size combo.
enum class PaperListMode : std::int32_t {
  kAfterCustomSizes = 0,  // keeps the chosen size by name, else falls back to the default with a warning
  kFirstFill = 1,
  kAfterFilter = 2,  // also after a profile was applied
};

class CBasicPropertyPage : public CPropertyPage {
 public:
  // The sheet keeps the title table alive; the page keeps it for the sheet and reads nothing of it.
  CBasicPropertyPage(PropertySheetContext* context, const PageTitleEntry* titles, int titleCount);
  ~CBasicPropertyPage();

  // Writes every control's setting into the context's DEVMODE.
  void SaveToDevMode();
  void ShowPaperList(PaperListMode mode);
  void UpdateControlStates();
  void UpdateCutSizeAndMediaType();
  void ShowCopiesIcon(std::int64_t copies, bool collated);
  // Width and length in tenths of a millimetre; with `fixed` the printer counts as not turning the page.
  void ShowOrientationIcon(std::int32_t width, std::int32_t length, bool fixed);

  std::int32_t PageSizeIndex() const { return pageSizeIndex_; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();
  BOOL OnApply();
  BOOL OnSetActive();
  BOOL OnKillActive();

  afx_msg void OnSelChangeComboPageSize();
  afx_msg void OnPortrait();
  afx_msg void OnLandscape();
  afx_msg void OnCollate();
  afx_msg void OnSelchangeComboPaperSource();
  afx_msg void OnSelchangeComboMediaType();
  afx_msg void OnCustomSize();
  afx_msg void OnPrintedArea();
  afx_msg void OnCutSize();
  afx_msg void OnChangeCopiesEdit();
  afx_msg void OnKillfocusCopiesEdit();
  afx_msg void OnDeltaposCopiesSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnDefaults();
  afx_msg void OnSelchangeComboPageOrder();
  afx_msg void OnRefresh();
  afx_msg void OnExpandAll();
  afx_msg void OnCollapseAll();
  afx_msg void OnSelchangingTree(NMHDR* header, LRESULT* result);
  afx_msg void OnToInbox();
  afx_msg void OnDirectPrint();
  afx_msg void OnOpenParkbox();
  afx_msg void OnCbnSelchangeEditParkName();
  afx_msg void SetfocusEditParkName();
  afx_msg void KillfocusEditParkName();
  afx_msg void OnCbnEditchangeEditParkName();
  afx_msg void OnCbnCloseupEditParkName();
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  DriverDevMode& DevMode() const { return *context_->devMode; }
  const PrinterDescription& Description() const { return *context_->description; }
  CString Text(std::int32_t textId) const;
  // A warning box over the page: the text, the caption, a warning icon.
  void ShowWarning(const CString& text, std::int32_t captionId);

  // Start-up steps.
  void UpdateMarginsFromDescription();
  void RepairLanguage();
  void ValidateDevModeInPlace();
  void ShowTranslatedControlesName();
  void FillPageOrderCombo();
  void FillMediaCombos();
  void ShowCopiesFromDevMode();
  // After a profile was applied on another page.
  void ReloadFromDevMode();
  void CheckMediaSourceStillOffered();

  // The copies field read unsigned; an empty field reads 0.
  std::uint32_t CopiesNumber() const;
  bool CollateChecked() const;
  void ShowOrientationIconForIndex(bool fixed);
  void SetOrientation(std::int16_t orientation);

  void SaveMediaToDevMode();
  // With the folder or the top delivery tray chosen, a media type that may not go there resets the delivery.
  void CheckMediaTypeDelivery(std::int32_t newFold, std::int32_t bit);
  void ResetDeliveryToPrinterDefault(std::int32_t reasonText);
  void ResetMediaType();
  // The page size index after the filter dialog: the previous size by name, else the default with a warning.
  std::int32_t FindPreviousPageSize(const CString& previousName);

  // The media combos filled again from the description and the DEVMODE, after the lists may have changed.
  void RefillMediaCombos();
  // The inbox names of the workflow group as the DEVMODE holds them after a profile was applied.
  void ReloadWorkflowGroup();

  CStatic copiesPicture2_;
  CStatic copiesPicture1_;
  CStatic orientationPicture_;
  CStatic copiesPicture3_;
  CSpinButtonCtrl copiesSpin_;
  CButton collateBox_;
  CMediaCombo mediaSource_;
  CComboBox pageSize_;
  CMediaTypeCombo mediaType_;
  CComboBox pageOrder_;
  WCHAR helpPath_[300] = {};
  std::int32_t pageSizeIndex_ = 0;
  const PageTitleEntry* titles_;
  int titleCount_;
  PropertySheetContext* context_;
  std::int32_t shownLanguage_ = 0;
  PrinterQueryState query_;
  CPrinterInfoTree infoTree_;
  CBasicWorkflow workflow_;
  bool started_ = false;  // the start has filled the controls: changes from now on are the user's
};
