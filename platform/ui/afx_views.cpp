// CTreeCtrl and CListCtrl: the framework's calls over the tree and list view messages.

#include "ui/afxcmn.h"

namespace {

CImageList* image_list_object(HIMAGELIST previous) {
  // The framework hands back a temporary object for the previous list; the caller only compares or ignores it.
  thread_local CImageList temporary;
  temporary.m_hImageList = nullptr;
  if (!previous) return nullptr;
  temporary.m_hImageList = previous;
  return &temporary;
}

}  // namespace

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCWSTR text, int image, int selected_image, UINT state,
                                UINT state_mask, LPARAM param, HTREEITEM parent, HTREEITEM after) {
  CString copy(text);
  TVINSERTSTRUCTW request{};
  request.hParent = parent;
  request.hInsertAfter = after;
  request.item.mask = mask;
  request.item.pszText = copy.GetBuffer();
  request.item.iImage = image;
  request.item.iSelectedImage = selected_image;
  request.item.state = state;
  request.item.stateMask = state_mask;
  request.item.lParam = param;
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&request)));
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  WCHAR text[1024] = {};
  TVITEMW record{};
  record.mask = TVIF_TEXT;
  record.hItem = item;
  record.pszText = text;
  record.cchTextMax = 1024;
  SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
  return CString(text);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
  CString copy(text);
  TVITEMW record{};
  record.mask = TVIF_TEXT;
  record.hItem = item;
  record.pszText = copy.GetBuffer();
  return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record)));
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMW record{};
  record.mask = TVIF_PARAM;
  record.hItem = item;
  SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
  return static_cast<DWORD_PTR>(record.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEMW record{};
  record.mask = TVIF_PARAM;
  record.hItem = item;
  record.lParam = static_cast<LPARAM>(data);
  return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record)));
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  TVITEMW record{};
  record.mask = TVIF_STATE;
  record.hItem = item;
  record.stateMask = mask;
  SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
  return record.state & mask;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selected_image) const {
  TVITEMW record{};
  record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  record.hItem = item;
  const BOOL found = static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record)));
  image = record.iImage;
  selected_image = record.iSelectedImage;
  return found;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info{};
  info.pt = point;
  SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  if (flags) *flags = info.flags;
  return info.hItem;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item) {
  const auto list = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
  if (!list) return nullptr;
  auto* images = new CImageList;
  images->Attach(list);
  return images;
}

BOOL CImageList::DragEnter(CWnd* lock, CPoint point) {
  return ImageList_DragEnter(lock ? lock->m_hWnd : nullptr, point.x, point.y);
}

BOOL CImageList::DragLeave(CWnd* lock) { return ImageList_DragLeave(lock ? lock->m_hWnd : nullptr); }

CImageList* CTreeCtrl::SetImageList(CImageList* images, int type) {
  return image_list_object(reinterpret_cast<HIMAGELIST>(
      SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(images ? images->m_hImageList : nullptr))));
}

int CListCtrl::InsertColumn(int index, LPCWSTR heading, int format, int width, int sub_item) {
  CString copy(heading);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0u) | (sub_item >= 0 ? LVCF_SUBITEM : 0u);
  column.pszText = copy.GetBuffer();
  column.fmt = format;
  column.cx = width;
  column.iSubItem = sub_item;
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::InsertItem(int index, LPCWSTR text) {
  CString copy(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = copy.GetBuffer();
  return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  CString copy(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = copy.GetBuffer();
  item.iImage = image;
  return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int index, int sub_item, LPCWSTR text) {
  CString copy(text);
  LVITEMW item{};
  item.iSubItem = sub_item;
  item.pszText = copy.GetBuffer();
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int sub_item) const {
  WCHAR text[1024] = {};
  LVITEMW item{};
  item.iSubItem = sub_item;
  item.pszText = text;
  item.cchTextMax = 1024;
  SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return CString(text);
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = static_cast<LPARAM>(data);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CImageList* CListCtrl::SetImageList(CImageList* images, int type) {
  return image_list_object(reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(images ? images->m_hImageList : nullptr))));
}

CImageList* CListCtrl::GetImageList(int type) const {
  return image_list_object(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(type))));
}
