#pragma once
// CUnsetupViews: the uninstall wizard's window (template 283). One dialog holds the controls of the seven
// removal pages: the printers and the unused drivers to remove, ticked in one list; the confirmation; the
// removal's progress rows; and the three finish pages. The content manager says what a page shows, the panel
// paints the window's face; the window answers the session's thread only through the wizard link.

#include <cstdint>
#include <memory>
#include <string>

#include "context/setup_context.h"
#include "kit/button_ex.h"
#include "panel/wizard_panel.h"
#include "printer_list/list_ctrl_ex.h"
#include "ui/afxcmn.h"
#include "uninstall_window/unsetup_views_content_manager.h"
#include "wizard/wizard_window.h"

class CUnsetupViews : public CWizardWindow {
 public:
  CUnsetupViews();
  ~CUnsetupViews();

  // The uninstall window as the wizard thread makes it.
  static std::unique_ptr<CWizardWindow> Make();

  // The window's fixed size and the place of list 1023 (client pixels), both for the template's font.
  static constexpr SIZE kWindowSize{500, 428};
  static constexpr RECT kListPlacement{121, 138, 492, 354};
  static constexpr COLORREF kListGrey = RGB(239, 240, 237);

 protected:
  virtual BOOL OnInitDialog();

  // The protocol's commands.
  virtual void ShowPage(std::int32_t pageId, std::int32_t command);
  virtual void RefreshPage();

  afx_msg void OnNextClicked();
  afx_msg void OnCancelClicked();
  afx_msg void OnBackClicked();
  afx_msg void OnHelpClicked();
  afx_msg void OnAllClicked();
  afx_msg void OnNoneClicked();
  afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void BindControls();
  void PrepareLists();
  // After every page change: the controls as the content manager's page wants them.
  void RefreshControls();
  void RefreshButtons();
  void FillConfirmationList();
  void PrepareProgressList();
  void FillChoiceList();
  void FillPrinterRows();
  void FillDriverRows(CDriverRecordList* drivers, std::u16string_view architecture);
  void SetTabOrder();
  // Next is usable on the printers page exactly while a printer is ticked.
  void EnableNextForTicks();
  int TickedRowCount() const;
  void TickAll(bool tick);
  void ReleaseAnswerLists();
  // Command 100: one progress row for the component the session's thread worked on last.
  void AppendProgressRow();
  std::u16string Translate(std::u16string_view id) const { return m_panel.m_translator.GetText(id); }

  HMODULE m_hModule = nullptr;  // Velnor.dll, or the program
  CWizardPanel m_panel;
  CUnsetupViewsContentManager m_content;
  std::int32_t m_nLanguage = 4;
  HCURSOR m_hHandCursor = nullptr;
  HICON m_hIcon = nullptr;

  // Controls.
  CWnd* m_pNext = nullptr;       // 1008
  CWnd* m_pCancel = nullptr;     // 1000
  CWnd* m_pBack = nullptr;       // 1007
  CBitmapButtonEx m_helpButton;  // 1021
  CListBox m_confirmationList;   // 1054
  CListCtrl m_progressList;      // 1055
  CListCtrlEx m_list;            // 1023
  CButtonEx m_allButton;         // 1009
  CButtonEx m_noneButton;        // 1010
  CImageList m_progressImages;   // 295 done, 296 error
  CImageList m_printerImages;    // 292, 291
  HICON m_hAllIcon = nullptr;
  HICON m_hNoneIcon = nullptr;

  // The answer lists the window built; the answers point at them until the next page change.
  std::unique_ptr<CPrinterRecordList> m_pPrintersToRemove;
  std::unique_ptr<CDriverRecordList> m_pDriversToRemove;
  int m_nProgressRows = 0;  // never reset: the progress rows pile up

  bool m_bButtonsPlaced = false;
  RECT m_rcNext{};  // first placements, client coordinates
  RECT m_rcBack{};
  RECT m_rcAll{};
  RECT m_rcNone{};
  CPoint m_ptMouse;  // the last mouse position, shared with the list

  RECT m_rcWindow{};  // the frame as the initialisation stored it
  POINT m_ptClientCorner{};
};

// Where Next and Back stand for a Next caption `textWidth` pixels wide: a caption wider than the button widens
// Next to the left by the excess less 2 pixels and pushes a shown Back along; otherwise both stay put.
struct NextPlacements {
  RECT next;
  RECT back;
};
NextPlacements PlaceNextForCaption(const RECT& next, const RECT& back, int textWidth);
