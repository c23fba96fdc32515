/*
 * Thin wrappers that drive Windows common controls by sending them their messages, with each
 * method's arguments packed into WPARAM and LPARAM as the control expects and the reply cast back
 * to the return type. Only CImageList holds a handle it owns: the list is destroyed by
 * DeleteImageList, by Attach and by the destructor. CListCtrl keeps a CHeaderCtrl that it binds to
 * the list's header window on each GetHeaderCtrl call and unbinds on destruction.
 */
#pragma once
// The framework's classes of the common controls: up-down, trackbar, progress bar, tab control, image lists,
// tree and list views with the list's headings.

#include "ui/afxwin.h"

class WINPLAT_VISIBLE CSpinButtonCtrl : public CWnd {
 public:
  // The up-down control reads the maximum from the low word and the minimum from the high word,
  // hence upper before lower: SetRange(0, 100) sends MAKELPARAM(100, 0), which is 0x00000064. The
  // progress bar takes the opposite order.
  void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
  // The 32-bit form sends the minimum in WPARAM and the maximum in LPARAM, so bounds beyond 16
  // bits survive.
  void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  void GetRange32(int& lower, int& upper) const {
    // The control writes both bounds through the two addresses, so the references are filled on
    // return.
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
  // The position; HIWORD non-zero when the buddy's text is not a valid position.
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
  // When error is given, the control sets it non-zero if the buddy's text is no valid position;
  // null asks for no such report.
  int GetPos32(BOOL* error = nullptr) const {
    return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
  }
  // Only the low 16 bits of pos are sent, so values outside the short range need SetPos32; both
  // answer the position before.
  int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0))); }
  int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
  // A null buddy sends a null handle; the reply is the previous buddy's handle, turned into a CWnd
  // by FromHandle.
  CWnd* SetBuddy(CWnd* buddy) {
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
  }
  CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
  // The control accepts 10 or 16 and answers the previous base, or 0 when it refuses the new one.
  int SetBase(int base) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base))); }
};

class WINPLAT_VISIBLE CSliderCtrl : public CWnd {
 public:
  // The minimum is set without a redraw and only the maximum carries the flag, so SetRange(0, 10,
  // TRUE) repaints once, after both bounds are in place.
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
    SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
  }
  void GetRange(int& minimum, int& maximum) const {
    minimum = static_cast<int>(SendMessage(TBM_GETRANGEMIN));
    maximum = static_cast<int>(SendMessage(TBM_GETRANGEMAX));
  }
  int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
  // TRUE in WPARAM redraws the thumb at its new position at once.
  void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
  // The frequency is in range units: with a range of 0 to 100 and a frequency of 10, a mark falls
  // every 10 units.
  void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
  // Both answer the size before; the page size is the step for page keys and clicks in the
  // channel, the line size the step for arrow keys.
  int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
  int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};

class WINPLAT_VISIBLE CProgressCtrl : public CWnd {
 public:
  // Unlike the up-down control, the progress bar takes the minimum in the low word and the maximum
  // in the high word.
  void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
  void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  // Moves the bar by delta from where it stands and answers the position before the move; a
  // negative delta moves it back.
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
  // Advances by the amount given to SetStep and answers the position before the step.
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
  // Both answer the colour before.
  COLORREF SetBarColor(COLORREF colour) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, colour)); }
  COLORREF SetBkColor(COLORREF colour) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, colour)); }
};

class WINPLAT_VISIBLE CTabCtrl : public CWnd {
 public:
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  // The caller sets item->mask for the fields wanted; text also needs pszText and cchTextMax to
  // describe a buffer.
  BOOL GetItem(int index, TCITEMW* item) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(int index, TCITEMW* item) {
    return static_cast<BOOL>(SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  // The text is copied into a local CString because TCITEMW holds a writable pointer; the control
  // keeps its own copy, so the local may go when the method returns. Answers the new tab's index,
  // or -1 on failure.
  LONG InsertItem(int index, LPCWSTR text) {
    CString copy(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = copy.GetBuffer();
    return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
  }
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index))); }
  // -1 when no tab is selected.
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  // Answers the previous selection or -1; the control sends no TCN_SELCHANGE notification for a
  // selection made this way.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
};

#include "ui/commctrl_views.h"

// Owns one image list handle: Attach and DeleteImageList release the handle held before and the
// destructor releases the last, so a handle given to Attach must not be destroyed elsewhere.
class WINPLAT_VISIBLE CImageList {
 public:
  ~CImageList() { DeleteImageList(); }
  // Answers FALSE and leaves the member null when ImageList_Create fails.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
  }
  // The member is cleared whatever the outcome, so a second call or the destructor does not
  // destroy the same list twice.
  BOOL DeleteImageList() {
    const BOOL deleted = ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return deleted;
  }
  // The bitmap is dereferenced to its handle, so it must not be null; a null mask goes as a null
  // HBITMAP. Answers the first new image's index, or -1.
  int Add(CBitmap* bitmap, CBitmap* mask) {
    return ImageList_Add(m_hImageList, *bitmap, mask ? static_cast<HBITMAP>(*mask) : nullptr);
  }
  // Answers the new image's index or -1; the list keeps its own copy of the icon, so the caller
  // still owns icon.
  int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL Draw(CDC* dc, int image, POINT at, UINT style) {
    return ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), at.x, at.y, style);
  }
  // The held list is destroyed first, then list is adopted and will be destroyed with this object;
  // a null list leaves the object empty and answers FALSE.
  BOOL Attach(HIMAGELIST list) {
    DeleteImageList();
    m_hImageList = list;
    return list != nullptr;
  }
  // Lets the object be passed where a raw HIMAGELIST is wanted without giving up ownership.
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT

  // The hotspot is relative to the image's top-left corner; the drag calls after this are static
  // because they act on the drag in progress, not on a list.
  BOOL BeginDrag(int image, CPoint hotspot) { return ImageList_BeginDrag(m_hImageList, image, hotspot.x, hotspot.y); }
  static BOOL DragEnter(CWnd* lock, CPoint point);
  static BOOL DragLeave(CWnd* lock);
  static BOOL DragMove(CPoint point) { return ImageList_DragMove(point.x, point.y); }
  // Shows or hides the drag image without locking the window, so the window can be painted under
  // it.
  static BOOL DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
  static void EndDrag() { ImageList_EndDrag(); }

  HIMAGELIST m_hImageList = nullptr;
};

class WINPLAT_VISIBLE CTreeCtrl : public CWnd {
 public:
  // Defaults put the new item last among the root's children; answers the new item, or null on
  // failure.
  HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
  }
  // Also sets the images shown while the item is unselected and while it is selected.
  HTREEITEM InsertItem(LPCWSTR text, int image, int selected_image, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selected_image, 0, 0, 0, parent, after);
  }
  // The mask chooses which of the other arguments the control reads.
  HTREEITEM InsertItem(UINT mask, LPCWSTR text, int image, int selected_image, UINT state, UINT state_mask,
                       LPARAM param, HTREEITEM parent, HTREEITEM after);
  BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
  // TVI_ROOT as the item deletes every item in the tree.
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
  // Each getter below is this call with one TVGN_ code and answers null when there is no such
  // item, e.g. GetNextSiblingItem on the last child; codes that need no start item pass null.
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
  // Null clears the selection.
  BOOL SelectItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
  // Highlights item as a drop target without moving the selection; null removes the highlight.
  BOOL SelectDropTarget(HTREEITEM item) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item)));
  }
  // Counts only children already inserted: an item marked as having children that are not yet in
  // the tree reads as childless.
  BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCWSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL GetItemImage(HTREEITEM item, int& image, int& selected_image) const;
  // Only the two image fields are in the mask, so text, state and data are left as they are.
  BOOL SetItemImage(HTREEITEM item, int image, int selected_image) {
    TVITEMW record{};
    record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    record.hItem = item;
    record.iImage = image;
    record.iSelectedImage = selected_image;
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record)));
  }
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
  // Counts the items that fit fully in the client area, not the items in the tree.
  UINT GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }
  BOOL EnsureVisible(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
  HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
  CImageList* SetImageList(CImageList* images, int type);
  // A new image list with the item's drag image, which the caller deletes; null for no such item.
  CImageList* CreateDragImage(HTREEITEM item);
};

class WINPLAT_VISIBLE CHeaderCtrl : public CWnd {
 public:
  int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
  BOOL GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
  }
};

class WINPLAT_VISIBLE CListCtrl : public CWnd {
 public:
  // The headings belong to the list's window, not to this object.
  ~CListCtrl() {
    // Drops the wrapper's hold on the header's handle before header_ is destroyed with this
    // object.
    if (header_.m_hWnd) header_.Detach();
  }
  int InsertColumn(int index, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int sub_item = -1);
  BOOL DeleteColumn(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index))); }
  int InsertItem(int index, LPCWSTR text);
  int InsertItem(int index, LPCWSTR text, int image);
  BOOL SetItemText(int index, int sub_item, LPCWSTR text);
  CString GetItemText(int index, int sub_item) const;
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  // Tick boxes (LVS_EX_CHECKBOXES).
  BOOL GetCheck(int index) const { return ListView_GetCheckState(m_hWnd, static_cast<UINT>(index)) > 0; }
  // State image 1 draws the box clear and 2 ticked; INDEXTOSTATEIMAGEMASK shifts the index into
  // the state-image bits (2 becomes 0x2000), and the mask limits the change to those bits.
  BOOL SetCheck(int index, BOOL check = TRUE) {
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
  }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  // A start of -1 searches from the first item, any other from the item after it; answers -1 when
  // nothing matches.
  int GetNextItem(int start, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
  }
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  // The control passes the compare function two items' data values, not their indices, together
  // with data, and orders by the sign of its answer.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare)));
  }
  DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
  // Only the low 16 bits of width are sent.
  BOOL SetColumnWidth(int column, int width) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)));
  }
  BOOL EnsureVisible(int index, BOOL) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index))); }
  CImageList* SetImageList(CImageList* images, int type);
  CImageList* GetImageList(int type) const;

  // Geometry: `code` is LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS.
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const {
    // The control reads the code from rect->left on entry and overwrites the whole rectangle with
    // its answer.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
  }
  BOOL GetSubItemRect(int index, int sub_item, int code, CRect& rect) const {
    // As with GetItemRect, the request travels in the rectangle: left carries the code and top the
    // sub-item.
    rect.left = code;
    rect.top = sub_item;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
  }
  int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
  // The point is in the list's client coordinates; answers the item index or -1, and flags
  // receives the LVHT_ bits in either case.
  int HitTest(CPoint point, UINT* flags = nullptr) const {
    LVHITTESTINFO info{};
    info.pt = point;
    const int index = HitTest(&info);
    if (flags) *flags = info.flags;
    return index;
  }
  // Also fills info->iSubItem, so the column under the point is known.
  int SubItemHitTest(LVHITTESTINFO* info) {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  // Rebinds header_ only when the list reports a different header handle, so repeated calls reuse
  // one object; null when the list reports none.
  CHeaderCtrl* GetHeaderCtrl() {
    const auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (header_.m_hWnd != header) {
      if (header_.m_hWnd) header_.Detach();
      if (header) header_.Attach(header);
    }
    return header ? &header_ : nullptr;
  }
  BOOL SetBkColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, colour)); }
  BOOL SetTextBkColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, colour)); }
  BOOL SetTextColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, colour)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }

 private:
  // Holds no handle until GetHeaderCtrl binds it.
  CHeaderCtrl header_;
};
