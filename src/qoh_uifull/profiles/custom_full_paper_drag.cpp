// Drag and drop in the Custom size dialog's tree: an entry dragged onto the other list's root moves there.
// The drag image is locked to the screen; the dialog holds the capture while the button is down, and its
// timer drop-highlights (and scrolls to) the item under the cursor while the mouse rests.

#include "profiles/custom_full_paper.h"
#include "profiles/custom_full_paper_ids.h"

namespace {

constexpr UINT kDragTimerPeriod = 50;
const CPoint kDragHotSpot(30, 15);
constexpr UINT kOverItem = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

}  // namespace

void CCustomFullPaper::OnBeginDrag(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* view = reinterpret_cast<const NMTREEVIEWW*>(notice);
  m_dragItem = view->itemNew.hItem;
  m_dropTarget = nullptr;
  if (!m_dragItem || !m_tree.GetParentItem(m_dragItem)) return;
  m_tree.SelectItem(m_dragItem);
  m_dragImage.reset(m_tree.CreateDragImage(m_dragItem));
  if (m_dragImage) {
    m_dragImage->BeginDrag(0, kDragHotSpot);
    POINT at = view->ptDrag;
    m_tree.ClientToScreen(&at);
    CImageList::DragEnter(nullptr, CPoint(at.x, at.y));
    ShowCursor(FALSE);
    SetCapture();
    m_dragging = true;
  }
  SetTimer(kCustomSizeDragTimer, kDragTimerPeriod, nullptr);
}

HTREEITEM CCustomFullPaper::TreeItemAt(CPoint screenPoint, UINT* flags) {
  POINT at = screenPoint;
  m_tree.ScreenToClient(&at);
  return m_tree.HitTest(CPoint(at.x, at.y), flags);
}

void CCustomFullPaper::SetDropTarget(HTREEITEM item) {
  CImageList::DragShowNolock(FALSE);
  m_tree.SelectDropTarget(item);
  m_dropTarget = item;
  CImageList::DragShowNolock(TRUE);
}

void CCustomFullPaper::OnMouseMove(UINT flags, CPoint point) {
  if (!m_dragging) {
    CDialog::OnMouseMove(flags, point);
    return;
  }
  POINT screen = point;
  ClientToScreen(&screen);
  CImageList::DragMove(CPoint(screen.x, screen.y));
  UINT hit = 0;
  const HTREEITEM item = TreeItemAt(CPoint(screen.x, screen.y), &hit);
  if (item && (hit & kOverItem) && item != m_dropTarget) SetDropTarget(item);
}

void CCustomFullPaper::OnTimer(UINT_PTR timer) {
  if (timer != kCustomSizeDragTimer || !m_dragging) {
    CDialog::OnTimer(timer);
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  UINT hit = 0;
  const HTREEITEM item = TreeItemAt(CPoint(cursor.x, cursor.y), &hit);
  if (item && item != m_dropTarget) {
    CImageList::DragShowNolock(FALSE);
    m_tree.EnsureVisible(item);
    m_tree.SelectDropTarget(item);
    m_dropTarget = item;
    CImageList::DragShowNolock(TRUE);
  } else if (!item) {
    // Outside the rows: the tree scrolls one item towards the cursor, highlighting it without making it the
    // drop target.
    POINT at = cursor;
    m_tree.ScreenToClient(&at);
    RECT client{};
    m_tree.GetClientRect(&client);
    const HTREEITEM first = m_tree.GetFirstVisibleItem();
    HTREEITEM next = nullptr;
    if (at.y < client.top && first) {
      next = m_tree.GetNextItem(first, TVGN_PREVIOUSVISIBLE);
    } else if (at.y > client.bottom && first) {
      next = first;
      for (UINT i = 0; next && i < m_tree.GetVisibleCount(); ++i) next = m_tree.GetNextVisibleItem(next);
    }
    if (next) {
      CImageList::DragShowNolock(FALSE);
      m_tree.EnsureVisible(next);
      m_tree.SelectDropTarget(next);
      CImageList::DragShowNolock(TRUE);
    }
  }
  CImageList::DragMove(CPoint(cursor.x, cursor.y));
}

void CCustomFullPaper::EndDrag() {
  KillTimer(kCustomSizeDragTimer);
  m_dragging = false;
  CImageList::DragLeave(nullptr);
  CImageList::EndDrag();
  m_dragImage.reset();
  // After a lost capture another window holds it.
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  ShowCursor(TRUE);
}

// Another window took the capture: the drag ends where it is, without a drop.
void CCustomFullPaper::OnCaptureChanged(CWnd* window) {
  if (!m_dragging || window == this) {
    CDialog::OnCaptureChanged(window);
    return;
  }
  EndDrag();
  m_tree.SelectDropTarget(nullptr);
  m_dropTarget = nullptr;
}

void CCustomFullPaper::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_dragging) {
    CDialog::OnLButtonUp(flags, point);
    return;
  }
  EndDrag();
  m_tree.SelectDropTarget(nullptr);
  m_tree.SelectItem(m_dragItem);
  const HTREEITEM target = m_dropTarget;
  const bool ontoRoot = target && !m_tree.GetParentItem(target);
  const bool ontoOtherList = ontoRoot && target != m_tree.GetParentItem(m_dragItem);
  if (ontoOtherList && (target == m_localRoot || (target == m_sharedRoot && m_canEditShared))) {
    MoveEntryItem(target);
  }
  SetButtonStates(false, false, false);
}

void CCustomFullPaper::MoveEntryItem(HTREEITEM target) {
  const bool toShared = target == m_sharedRoot;
  // A full list takes no more: the entry stays where it is rather than being lost when the lists are written.
  if ((toShared ? m_sharedCount : m_localCount) >= kCustomSizeCapacity) {
    WarnListFull(toShared);
    return;
  }
  // Names are unique within a list: the entry stays where it is rather than making a second of its name.
  if (FindEntryInList(target, RecordOf(m_tree, m_dragItem), nullptr, nullptr)) {
    WarnNameInList(target);
    return;
  }
  const CString name = m_tree.GetItemText(m_dragItem);
  const DWORD_PTR record = m_tree.GetItemData(m_dragItem);
  const HTREEITEM moved = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, name, 0, 0, 0,
                                            0, static_cast<LPARAM>(record), target, TVI_LAST);
  if (!moved) return;
  m_tree.SetItemData(m_dragItem, 0);
  m_tree.DeleteItem(m_dragItem);
  m_dragItem = nullptr;
  RecountEntries();
  m_tree.SelectItem(moved);
  m_tree.Expand(moved, TVE_EXPAND);
  m_modified = 1;
}
