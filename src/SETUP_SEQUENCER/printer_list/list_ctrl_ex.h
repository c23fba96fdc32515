#pragma once
// The report list of both wizard windows: printers found on the network, models, printers and drivers to
// remove. It keeps the total width of its columns, refuses some header actions, sorts its rows by their
// texts and, in the install window, draws the hovered and the selected row itself and shows a description
// pop-up for the printer under the mouse.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/afxcmn.h"

class CPrinterDescription;
class CWizardPanel;

class CListCtrlEx : public CListCtrl {
 public:
  CListCtrlEx();
  ~CListCtrlEx();

  // What the owner window lends the list: its small-icon list (for the rows drawn here), the point where
  // the list stores the mouse position, and its panel (translator and context). All may be null.
  void SetOwnerState(CImageList* images, CPoint* mousePosition, CWizardPanel* panel);
  // Description pop-ups are off until the owner turns them on.
  void SetPopupsOn(bool on) { m_bPopupsOn = on; }
  // Where the list writes the row that was selected when a pop-up opens (-1 for none); null: nowhere.
  void SetSavedSelectionSlot(std::int32_t* slot) { m_pSavedSelection = slot; }
  // The owner heard the mouse over itself, outside the list.
  void ClearMouseOver() { m_bMouseOver = false; }

  // The sort comparison (the list is the parameter): column 1 texts, then column 2 texts, code unit by code
  // unit; equal rows compare equal, so a stable sort keeps their order.
  static int CALLBACK CompareListRows(LPARAM firstData, LPARAM secondData, LPARAM list);
  // Sorts the rows with CompareListRows.
  void SortRows();

  // The owner's answer to the list's NM_CUSTOMDRAW: the selected (or remembered) and the hovered row drawn
  // here with one or two text columns, then the pop-up check.
  void DrawDiscoveredListItem(NMLVCUSTOMDRAW* draw, LRESULT* result, int textColumns);

  // The pop-up of a row (its item data indexes the context's discovered printers).
  void ShowDescription(int row);
  void HideDescription();
  // The row under the stored mouse position; -1 when pop-ups are off, the mouse is elsewhere, or no row.
  int RowUnderMouse() const;

  // Header tracking: the widths when a drag starts, and the total kept when it ends.
  void SaveColumnWidths();
  void KeepTotalColumnWidth();

  int RememberedRow() const { return m_nRememberedRow; }
  int PopupRow() const { return m_nPopupRow; }
  bool IsPopupShown() const { return m_bPopupShown; }
  CPrinterDescription* Popup() const { return m_pPopup.get(); }
  bool IsMouseOver() const { return m_bMouseOver; }

  // The pop-up timer's id on the list.
  static constexpr UINT_PTR kPopupTimer = 1;

 protected:
  virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const;
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg LRESULT OnRightButton(WPARAM flags, LPARAM point);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void CheckPopup();
  // The stored mouse position lies in the row (only after a mouse move over the list).
  bool IsUnderMouse(int row) const;
  void DrawOwnRow(const NMLVCUSTOMDRAW& draw, COLORREF background, int textColumns);
  int ColumnCount();

  int m_nRememberedRow = -1;
  CImageList* m_pImages = nullptr;
  CPoint* m_pMousePosition = nullptr;
  bool m_bMouseOver = false;
  std::vector<int> m_savedWidths;
  int m_nTotalWidth = 0;
  CWizardPanel* m_pPanel = nullptr;
  std::unique_ptr<CPrinterDescription> m_pPopup;
  int m_nPopupRow = -1;
  bool m_bPopupsOn = false;
  bool m_bCheckPending = true;
  bool m_bPopupShown = false;
  int m_nRowSelectedAtPrePaint = -1;  // the row whose selected state the drawing took off
  std::int32_t* m_pSavedSelection = nullptr;
};
