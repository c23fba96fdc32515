/*
 * Extends the report list with column-width bookkeeping, refused header actions, text sorting,
 * self-drawn highlight rows and a delayed printer-description pop-up. OnNotify calls
 * SaveColumnWidths when a divider drag starts and KeepTotalColumnWidth when it ends, so the sum of
 * the widths stays at the one saved at the start. Painting drives the pop-up. The owner forwards
 * NM_CUSTOMDRAW to DrawDiscoveredListItem, whose prepaint stage calls CheckPopup. CheckPopup arms
 * a timer for the row under the mouse, and OnTimer then calls ShowDescription. OnToolHitTest
 * writes the mouse position into the point lent through SetOwnerState, and OnMouseMove sets the
 * hover flag and lets the next painting check again.
 */
#include "printer_list/list_ctrl_ex.h"

#include <numeric>
#include <string_view>

#include "context/setup_context.h"
#include "panel/wizard_panel.h"
#include "printer_list/printer_description.h"
#include "records/connected_printer.h"
#include "records/model.h"

namespace {

constexpr COLORREF kSelectedRowColour = RGB(198, 230, 255);
constexpr COLORREF kHoveredRowColour = RGB(218, 238, 242);
constexpr COLORREF kRowTextColour = RGB(0, 0, 0);
// The description waits this long after the mouse came to a row.
constexpr UINT kPopupDelayMs = 30;
// The header column whose divider may not be dragged.
constexpr int kFixedDividerColumn = 2;
// Text of a drawn row starts this far into its column.
constexpr int kTextInset = 6;
// One line per cell, vertically centred, cut with an ellipsis when too long, and with '&' drawn as
// itself.
constexpr UINT kRowTextFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// A view over the CString's own buffer, so it stays valid only while that CString lives and is
// unchanged.
std::u16string_view TextOf(const CString& text) {
  return {text.GetString(), static_cast<std::size_t>(text.GetLength())};
}

// Compares code unit by code unit, so "B" (0x42) sorts before "a" (0x61). The result is reduced to
// -1, 0 or 1.
int CompareTexts(const CString& first, const CString& second) {
  const int order = TextOf(first).compare(TextOf(second));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The row that carries the item data, -1 when none does.
int RowOfData(const CListCtrl& list, LPARAM data) {
  // A linear scan, so each sort comparison costs two passes over the rows; with duplicate data the
  // first such row wins.
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (list.GetItemData(row) == static_cast<DWORD_PTR>(data)) return row;
  }
  return -1;
}



}  // namespace

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
ON_WM_MOUSEMOVE()
ON_WM_VSCROLL()
ON_MESSAGE(WM_RBUTTONDOWN, &CListCtrlEx::OnRightButton)
ON_MESSAGE(WM_RBUTTONUP, &CListCtrlEx::OnRightButton)
ON_WM_TIMER()
END_MESSAGE_MAP()

CListCtrlEx::CListCtrlEx() = default;

CListCtrlEx::~CListCtrlEx() {
  if (m_pPopup && m_pPopup->GetSafeHwnd()) m_pPopup->DestroyWindow();
}

void CListCtrlEx::SetOwnerState(CImageList* images, CPoint* mousePosition, CWizardPanel* panel) {
  m_pImages = images;
  m_pMousePosition = mousePosition;
  m_pPanel = panel;
}

// SortItems hands over the two rows' item data, not their indexes, so RowOfData maps each back to
// its row. Column 2 only decides when the column 1 texts are equal.
int CALLBACK CListCtrlEx::CompareListRows(LPARAM firstData, LPARAM secondData, LPARAM list) {
  const auto& self = *reinterpret_cast<const CListCtrlEx*>(list);
  const int first = RowOfData(self, firstData);
  const int second = RowOfData(self, secondData);
  const int byName = CompareTexts(self.GetItemText(first, 1), self.GetItemText(second, 1));
  return byName != 0 ? byName : CompareTexts(self.GetItemText(first, 2), self.GetItemText(second, 2));
}

// The list itself goes in as the parameter so that the static callback can read its texts.
void CListCtrlEx::SortRows() { SortItems(&CListCtrlEx::CompareListRows, reinterpret_cast<DWORD_PTR>(this)); }

// Header notifications reach the list from its header child, and the header codes are handled
// before the base class sees them.
BOOL CListCtrlEx::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) {
  const auto& header = *reinterpret_cast<const NMHEADERW*>(lparam);
  switch (header.hdr.code) {
    case HDN_BEGINTRACKW:
      if (header.iItem == kFixedDividerColumn) {
        *result = TRUE;
        // A TRUE result stops the drag of this one divider. Every other divider saves the widths
        // first.
        return TRUE;
      }
      SaveColumnWidths();
      break;
    case HDN_DIVIDERDBLCLICKW:
    // Divider double-clicks and column reordering are refused for every column.
    case HDN_BEGINDRAG:
      *result = TRUE;
      return TRUE;
    case HDN_ENDTRACKW:
      KeepTotalColumnWidth();
      break;
    default:
      break;
  }
  return CListCtrl::OnNotify(wparam, lparam, result);
}

// Gives 0 without a header, so nothing is saved and KeepTotalColumnWidth returns at once.
int CListCtrlEx::ColumnCount() {
  const CHeaderCtrl* header = GetHeaderCtrl();
  return header ? header->GetItemCount() : 0;
}

void CListCtrlEx::SaveColumnWidths() {
  m_savedWidths.clear();
  for (int column = 0, count = ColumnCount(); column < count; ++column) m_savedWidths.push_back(GetColumnWidth(column));
  m_nTotalWidth = std::accumulate(m_savedWidths.begin(), m_savedWidths.end(), 0);
}

// Example: widths 40, 120, 200 are saved, so the total is 360. If column 1 is dragged to 150, the
// others sum to 190 and column 2 becomes 170. If column 1 is dragged to 320, the others sum to 360
// and the widths return to 40, 120, 200.
void CListCtrlEx::KeepTotalColumnWidth() {
  const int count = ColumnCount();
  // A column count that differs from the saved widths, including nothing saved, leaves the widths
  // as they are.
  if (count == 0 || static_cast<std::size_t>(count) != m_savedWidths.size()) return;
  const int last = count - 1;
  int others = 0;
  for (int column = 0; column < last; ++column) others += GetColumnWidth(column);
  // Rows narrower than the total leave the other columns short of it too, so in every case but one the last
  // column takes up the rest; when the other columns alone fill the total, the drag is undone.
  if (others >= m_nTotalWidth) {
    for (int column = 0; column < count; ++column) {
      SetColumnWidth(column, m_savedWidths[static_cast<std::size_t>(column)]);
    }
    return;
  }
  SetColumnWidth(last, m_nTotalWidth - others);
}

// Serves only to record the mouse point in the owner's CPoint. Returning -1 reports no tool, so no
// tooltip comes from here.
INT_PTR CListCtrlEx::OnToolHitTest(CPoint point, TOOLINFO*) const {
  if (m_pMousePosition) *m_pMousePosition = point;
  return -1;
}

void CListCtrlEx::OnMouseMove(UINT flags, CPoint point) {
  m_bMouseOver = true;
  // m_bCheckPending starts true, so no pop-up check runs before the first mouse move; clearing it
  // lets the next painting check.
  m_bCheckPending = false;
  CListCtrl::OnMouseMove(flags, point);
}

void CListCtrlEx::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  CListCtrl::OnVScroll(code, pos, bar);
  // Rows move under a still mouse, so the whole list is repainted and the highlights and pop-up
  // check are redone.
  Invalidate();
}

// Both right-button messages stop here, so the list's default right-click handling does not run;
// only a repaint follows.
LRESULT CListCtrlEx::OnRightButton(WPARAM, LPARAM) {
  Invalidate();
  return 0;
}

void CListCtrlEx::OnTimer(UINT_PTR id) {
  if (id != kPopupTimer) {
    CListCtrl::OnTimer(id);
    return;
  }
  // HideDescription kills the timer and resets m_nPopupRow, so the row is kept first. Restoring it
  // afterwards makes CheckPopup see the same row and not arm the timer again.
  const int row = m_nPopupRow;
  HideDescription();
  if (row == -1 || !m_bPopupsOn) return;
  m_nPopupRow = row;
  ShowDescription(row);
}

void CListCtrlEx::DrawDiscoveredListItem(NMLVCUSTOMDRAW* draw, LRESULT* result, int textColumns) {
  *result = CDRF_DODEFAULT;
  NMCUSTOMDRAW& stage = draw->nmcd;
  const int row = static_cast<int>(stage.dwItemSpec);
  switch (stage.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      // Once per painting, after a mouse move has shown where the mouse is.
      CheckPopup();
      return;
    case CDDS_ITEMPREPAINT: {
      // The header sends its own custom-draw notifications, and those are left to default drawing.
      if (stage.hdr.hwndFrom != m_hWnd) return;
      const bool carriesSelection = (stage.uItemState & CDIS_SELECTED) != 0;
      // The row is remembered only while the list has focus. After focus leaves, that row is still
      // drawn in the selected colour.
      if (carriesSelection && ::GetFocus() == m_hWnd) m_nRememberedRow = row;
      if ((carriesSelection && ::GetFocus() == m_hWnd) || row == m_nRememberedRow) {
        // The row is drawn here, so the list's own selection colours must not show.
        if (carriesSelection) {
          stage.uItemState &= ~CDIS_SELECTED;
          m_nRowSelectedAtPrePaint = row;
        }
        DrawOwnRow(*draw, kSelectedRowColour, textColumns);
        *result = CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT;
        return;
      }
      // Any row that is neither selected nor remembered is drawn here only when it is under the
      // mouse; otherwise the list draws it.
      if (IsUnderMouse(row)) {
        DrawOwnRow(*draw, kHoveredRowColour, textColumns);
        *result = CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT;
      }
      return;
    }
    case CDDS_ITEMPOSTPAINT:
      // Restores the flag on the same row it was taken from, so painting leaves the item's state
      // as it was.
      if (m_nRowSelectedAtPrePaint == row) {
        stage.uItemState |= CDIS_SELECTED;
        m_nRowSelectedAtPrePaint = -1;
      }
      return;
    default:
      return;
  }
}

void CListCtrlEx::DrawOwnRow(const NMLVCUSTOMDRAW& draw, COLORREF background, int textColumns) {
  const int row = static_cast<int>(draw.nmcd.dwItemSpec);
  CDC* dc = CDC::FromHandle(draw.nmcd.hdc);
  CRect bounds;
  GetItemRect(row, bounds, LVIR_BOUNDS);
  CRect fill = bounds;
  // The fill leaves the first 2 pixels of the row unpainted.
  fill.left += 2;
  dc->FillSolidRect(fill, background);

  // The list's font goes into the DC for the texts and is restored afterwards; without a font, the
  // DC's current one is used.
  HGDIOBJ previousFont = GetFont() ? ::SelectObject(draw.nmcd.hdc, GetFont()->GetSafeHandle()) : nullptr;
  dc->SetTextColor(kRowTextColour);
  dc->SetBkMode(TRANSPARENT);
  const int firstWidth = GetColumnWidth(0);
  // Column 0 shows only the icon. Example: with column 0 at 24 and column 1 at 150 from x 0, the
  // name is drawn in x 30 to 174.
  CRect name(bounds.left + firstWidth + kTextInset, bounds.top, bounds.left + firstWidth + GetColumnWidth(1),
             bounds.bottom);
  dc->DrawText(GetItemText(row, 1), name, kRowTextFormat);
  // Any value other than 2 draws the column 1 text only.
  if (textColumns == 2) {
    CRect second;
    GetSubItemRect(row, 2, LVIR_BOUNDS, second);
    second.left += kTextInset;
    dc->DrawText(GetItemText(row, 2), second, kRowTextFormat);
  }
  if (previousFont) ::SelectObject(draw.nmcd.hdc, previousFont);

  if (m_pImages) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // The row's image index is read from the list and drawn at the row's top-left corner.
    if (SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
      m_pImages->Draw(dc, item.iImage, POINT{bounds.left, bounds.top}, ILD_TRANSPARENT);
    }
  }
}

void CListCtrlEx::CheckPopup() {
  // Once a timer is armed, any later painting with no mouse move in between falls through, hiding
  // the pop-up and cancelling the timer.
  if (!m_bCheckPending && m_bPopupsOn && m_bMouseOver) {
    const int row = RowUnderMouse();
    if (row != -1) {
      // The row already pending or shown is left alone, so moving within it keeps its pop-up.
      if (row != m_nPopupRow) {
        m_nPopupRow = row;
        SetTimer(kPopupTimer, kPopupDelayMs, nullptr);
        m_bCheckPending = true;
      }
      return;
    }
  }
  m_nPopupRow = -1;
  HideDescription();
}

bool CListCtrlEx::IsUnderMouse(int row) const {
  CRect bounds;
  // The stored point is in list client coordinates and the bounds cover the whole row.
  return m_bMouseOver && m_pMousePosition && GetItemRect(row, bounds, LVIR_BOUNDS) &&
         bounds.PtInRect(*m_pMousePosition);
}

int CListCtrlEx::RowUnderMouse() const {
  if (!m_bPopupsOn) return -1;
  for (int row = 0, count = GetItemCount(); row < count; ++row) {
    if (IsUnderMouse(row)) return row;
  }
  return -1;
}

void CListCtrlEx::ShowDescription(int row) {
  // Item data indexes the context's discovered printers. Without a panel, a printer at that index
  // or a parent window, nothing is shown.
  if (row < 0 || row >= GetItemCount()) return;
  CSetupContext* context = m_pPanel ? m_pPanel->m_pContext : nullptr;
  const CConnectedPrinter* printer = context ? EntryAt<const CConnectedPrinter>(context->m_pDiscoveredPrinters,
                                                                           static_cast<std::int64_t>(GetItemData(row)))
                                                : nullptr;
  CWnd* window = GetParent();
  if (!printer || !window) return;

  auto popup = std::make_unique<CPrinterDescription>(this);
  const CTranslator& translator = m_pPanel->m_translator;
  // Each translated label gets a colon appended.
  popup->SetLabel(CPrinterDescription::kModelLine, translator.GetText(u"MSG_SETUP_DISCOVERY_FIELD_MODEL") + u":");
  popup->SetLabel(CPrinterDescription::kHostLine, translator.GetText(u"MSG_SETUP_DISCOVERY_HOSTNAME") + u":");
  popup->SetLabel(CPrinterDescription::kAddressLine, translator.GetText(u"MSG_SETUP_DISCOVERY_IP") + u":");
  popup->SetMissingText(translator.GetText(u"MSG_SETUP_UNKNOWN"));
  popup->SetValue(CPrinterDescription::kModelLine, ModelNameOf(context->m_pLocalModelList, printer->m_nModelId));
  popup->SetValue(CPrinterDescription::kHostLine, printer->m_strAddress);
  popup->SetValue(CPrinterDescription::kAddressLine, printer->m_strIpAddress);

  // Below the row and a little to its right: the row in the list, the list in its window, the window on
  // the screen.
  CRect rowBounds;
  GetItemRect(row, rowBounds, LVIR_BOUNDS);
  CRect listInWindow;
  GetWindowRect(listInWindow);
  window->ScreenToClient(listInWindow);
  CRect windowOnScreen;
  window->GetWindowRect(windowOnScreen);
  // Example: row left 0 and bottom 36, the list at (220, 190) in its window, the window at (100,
  // 50) → 0+10+220+100 = 330 and 36+5+190+50 = 281.
  popup->SetPosition({rowBounds.left + 10 + listInWindow.left + windowOnScreen.left,
                      rowBounds.bottom + 5 + listInWindow.top + windowOnScreen.top});
  popup->SetModelId(printer->m_nModelId);

  // The owner selects this entry again once the pop-up has been clicked.
  if (m_pSavedSelection) *m_pSavedSelection = GetNextItem(-1, LVNI_SELECTED);
  // On failure the new pop-up is freed here and m_bPopupShown stays false.
  if (!popup->CreatePopup()) return;
  // From here the list owns the pop-up object.
  m_pPopup = std::move(popup);
  m_bPopupShown = true;
}

void CListCtrlEx::HideDescription() {
  // A description still to come goes too: the rows it was meant for may be gone.
  KillTimer(kPopupTimer);
  m_nPopupRow = -1;
  // The timer is cancelled even when no pop-up is shown.
  if (!m_bPopupShown) return;
  if (m_pPopup->GetSafeHwnd()) m_pPopup->DestroyWindow();
  m_pPopup.reset();
  m_bPopupShown = false;
  // The repaint passes through the prepaint stage, so CheckPopup runs again.
  Invalidate();
}
