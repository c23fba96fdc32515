/*
 * Defines what code needs to drive tree views, list views, their header controls and image lists:
 * opaque handle types, style bits, message numbers, notification codes and the records those
 * messages carry. Records are passed by address in an LPARAM, and static_asserts fix their 64-bit
 * offsets and sizes. Image lists are driven through free functions, including a drag image kept
 * per process, while the views are driven through messages. Two inline helpers at the end turn a
 * list row's state-image bits into a tick state and back.
 */
#pragma once
// Tree views, list views and image lists of the user-interface kit.

#include "ui/commctrl.h"

WINPLAT_DECLARE_HANDLE(HTREEITEM);
// The type is only declared, so an HIMAGELIST can be held and passed but not dereferenced.
struct ImageListObject;
using HIMAGELIST = ImageListObject*;

// Image lists.
#define ILC_MASK 0x0001u
// ILC_COLOR is zero, and each depth value equals its bit count, so 0x18, which is 24, is also 0x10
// | 0x08: compare the depth as a whole value instead of testing single bits.
#define ILC_COLOR 0x0000u
#define ILC_COLOR4 0x0004u
#define ILC_COLOR8 0x0008u
#define ILC_COLOR16 0x0010u
#define ILC_COLOR24 0x0018u
#define ILC_COLOR32 0x0020u
WINBASEAPI HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
WINBASEAPI BOOL WINAPI ImageList_Destroy(HIMAGELIST himl);
WINBASEAPI int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// The kit keeps the bitmap as it is; the mask colour matters only to a backend that draws.
WINBASEAPI int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
WINBASEAPI int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
WINBASEAPI int WINAPI ImageList_GetImageCount(HIMAGELIST himl);
// This appends by passing index -1 to ImageList_ReplaceIcon.
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
// Draws image i at (x, y) at the list's size: an icon as DrawIconEx draws it, a bitmap copied.
#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u
WINBASEAPI BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// Dragging: one drag image per process, shown over a locked window at a position relative to its corner.
WINBASEAPI BOOL WINAPI ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot);
// The calls follow a fixed order: BeginDrag sets the image and hotspot, DragEnter locks hwndLock
// and shows the image at (x, y), DragMove follows the mouse, DragLeave unlocks the window, and
// EndDrag ends the drag.
WINBASEAPI BOOL WINAPI ImageList_DragEnter(HWND hwndLock, int x, int y);
WINBASEAPI BOOL WINAPI ImageList_DragMove(int x, int y);
WINBASEAPI BOOL WINAPI ImageList_DragShowNolock(BOOL fShow);
WINBASEAPI BOOL WINAPI ImageList_DragLeave(HWND hwndLock);
WINBASEAPI void WINAPI ImageList_EndDrag(void);
WINBASEAPI HIMAGELIST WINAPI ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot);

// Tree views.
#define TVS_HASBUTTONS 0x0001u
#define TVS_HASLINES 0x0002u
#define TVS_LINESATROOT 0x0004u
#define TVS_EDITLABELS 0x0008u
#define TVS_DISABLEDRAGDROP 0x0010u
#define TVS_SHOWSELALWAYS 0x0020u
// Tree messages count up from 0x1100, and getting, setting and inserting items exist only in wide
// form, at TV_FIRST + 50 and above.
#define TV_FIRST 0x1100u
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
// Small negative numbers become handles at the top of the address range: TVI_ROOT is -0x10000 and
// each of the next three is one higher. They go in hParent or hInsertAfter and are compared, never
// dereferenced.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))
// These are single codes from 0 to 9, chosen one at a time and not combined.
#define TVGN_ROOT 0x0000u
#define TVGN_NEXT 0x0001u
#define TVGN_PREVIOUS 0x0002u
#define TVGN_PARENT 0x0003u
#define TVGN_CHILD 0x0004u
#define TVGN_FIRSTVISIBLE 0x0005u
#define TVGN_NEXTVISIBLE 0x0006u
#define TVGN_PREVIOUSVISIBLE 0x0007u
#define TVGN_DROPHILITE 0x0008u
#define TVGN_CARET 0x0009u
#define TVE_COLLAPSE 0x0001u
#define TVE_EXPAND 0x0002u
// TVE_TOGGLE is TVE_COLLAPSE | TVE_EXPAND, which is 1 | 2 = 3.
#define TVE_TOGGLE 0x0003u
#define TVIF_TEXT 0x0001u
#define TVIF_IMAGE 0x0002u
#define TVIF_PARAM 0x0004u
#define TVIF_STATE 0x0008u
#define TVIF_HANDLE 0x0010u
#define TVIF_SELECTEDIMAGE 0x0020u
#define TVIF_CHILDREN 0x0040u
#define TVIS_SELECTED 0x0002u
#define TVIS_DROPHILITED 0x0008u
#define TVIS_BOLD 0x0010u
#define TVIS_EXPANDED 0x0020u
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2
#define TVC_UNKNOWN 0x0000u
#define TVC_BYMOUSE 0x0001u
#define TVC_BYKEYBOARD 0x0002u
#define TVHT_NOWHERE 0x0001u
#define TVHT_ONITEMICON 0x0002u
#define TVHT_ONITEMLABEL 0x0004u
#define TVHT_ONITEMSTATEICON 0x0040u
// TVHT_ONITEM is 0x46, the union of 0x02 for the icon, 0x04 for the label and 0x40 for the state
// icon, so a test against it matches any of the three.
#define TVHT_ONITEM 0x0046u
#define TVHT_ABOVE 0x0100u
#define TVHT_BELOW 0x0200u
// The base wraps to 0u - 400u; the wide codes lie 50 to 58 below it, and the unsuffixed names are
// aliases for them.
#define TVN_FIRST (0u - 400u)
#define TVN_SELCHANGINGW (TVN_FIRST - 50u)
#define TVN_SELCHANGEDW (TVN_FIRST - 51u)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54u)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55u)
#define TVN_BEGINDRAGW (TVN_FIRST - 56u)
#define TVN_DELETEITEMW (TVN_FIRST - 58u)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGW
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDW
#define TVN_BEGINDRAG TVN_BEGINDRAGW
#define TVN_DELETEITEM TVN_DELETEITEMW

struct TVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};
using LPTVITEMW = TVITEMW*;
using TVITEM = TVITEMW;
// mask is at 0 with padding up to hItem at 8; state is at 16, stateMask at 20, pszText at 24,
// cchTextMax at 32, the two image ints at 36 and 40, cChildren at 44 and lParam at 48, for 56
// bytes.
static_assert(offsetof(TVITEMW, pszText) == 24 && offsetof(TVITEMW, lParam) == 48 && sizeof(TVITEMW) == 56);

// The item is embedded by value after two 8-byte handles, so it starts at 16 and the record is 72
// bytes.
struct TVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMW item;
};
using LPTVINSERTSTRUCTW = TVINSERTSTRUCTW*;
using TVINSERTSTRUCT = TVINSERTSTRUCTW;

struct NMTREEVIEWW {
  NMHDR hdr;
  UINT action;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
};
using LPNMTREEVIEWW = NMTREEVIEWW*;
using NMTREEVIEW = NMTREEVIEWW;
using LPNMTREEVIEW = NMTREEVIEWW*;
// action, at 24, is padded to 32, where itemOld begins; the two 56-byte items fill bytes 32 to
// 143, which puts ptDrag at 144.
static_assert(offsetof(NMTREEVIEWW, itemOld) == 32 && offsetof(NMTREEVIEWW, ptDrag) == 144);

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

// List views.
#define LVS_ICON 0x0000u
#define LVS_REPORT 0x0001u
#define LVS_SMALLICON 0x0002u
#define LVS_LIST 0x0003u
#define LVS_TYPEMASK 0x0003u
#define LVS_SINGLESEL 0x0004u
#define LVS_SHOWSELALWAYS 0x0008u
#define LVS_SORTASCENDING 0x0010u
#define LVS_SORTDESCENDING 0x0020u
#define LVS_NOCOLUMNHEADER 0x4000u
// These bits travel with LVM_SETEXTENDEDLISTVIEWSTYLE and are separate from the window style.
#define LVS_EX_GRIDLINES 0x00000001u
#define LVS_EX_CHECKBOXES 0x00000004u
#define LVS_EX_TRACKSELECT 0x00000008u
#define LVS_EX_HEADERDRAGDROP 0x00000010u
#define LVS_EX_FULLROWSELECT 0x00000020u
#define LVS_EX_ONECLICKACTIVATE 0x00000040u
#define LVS_EX_TWOCLICKACTIVATE 0x00000080u
#define LVS_EX_INFOTIP 0x00000400u
#define LVM_FIRST 0x1000u
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_GETCOLUMNORDERARRAY (LVM_FIRST + 59)
#define LVM_GETHOTITEM (LVM_FIRST + 61)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVIF_TEXT 0x0001u
#define LVIF_IMAGE 0x0002u
#define LVIF_PARAM 0x0004u
#define LVIF_STATE 0x0008u
#define LVIS_FOCUSED 0x0001u
#define LVIS_SELECTED 0x0002u
// Tick boxes (LVS_EX_CHECKBOXES): the state image of a row, 1 unticked and 2 ticked.
#define LVIS_STATEIMAGEMASK 0xF000u
// This shifts an image index into bits 12 to 15: INDEXTOSTATEIMAGEMASK(2) is 0x2000, inside
// LVIS_STATEIMAGEMASK, so indices 0 to 15 fit.
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)
#define LVNI_ALL 0x0000u
#define LVNI_FOCUSED 0x0001u
#define LVNI_SELECTED 0x0002u
#define LVCF_FMT 0x0001u
#define LVCF_WIDTH 0x0002u
#define LVCF_TEXT 0x0004u
#define LVCF_SUBITEM 0x0008u
// A negative width is a sizing request, not a pixel count.
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3
#define LVHT_NOWHERE 0x0001u
#define LVHT_ONITEMICON 0x0002u
#define LVHT_ONITEMLABEL 0x0004u
#define LVHT_ONITEMSTATEICON 0x0008u
// LVHT_ONITEM is 0x02 | 0x04 | 0x08, which is 0x0E.
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008u
#define LVHT_BELOW 0x0010u
#define LVHT_TORIGHT 0x0020u
#define LVHT_TOLEFT 0x0040u
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
// The base wraps to 0u - 100u; LVN_ITEMCHANGING equals it, and LVN_GETINFOTIPW is base - 58.
#define LVN_FIRST (0u - 100u)
#define LVN_ITEMCHANGING (LVN_FIRST - 0u)
#define LVN_ITEMCHANGED (LVN_FIRST - 1u)
#define LVN_DELETEITEM (LVN_FIRST - 3u)
#define LVN_COLUMNCLICK (LVN_FIRST - 8u)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14u)
#define LVN_HOTTRACK (LVN_FIRST - 21u)
#define LVN_GETINFOTIPW (LVN_FIRST - 58u)
#define LVN_GETINFOTIP LVN_GETINFOTIPW
#define LVGIT_UNFOLDED 0x0001u

struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
  int iGroupId;
  UINT cColumns;
  UINT* puColumns;
  int* piColFmt;
  int iGroup;
};
using LPLVITEMW = LVITEMW*;
using LVITEM = LVITEMW;
// iItem is at 4, iSubItem at 8, state at 12 and stateMask at 16, followed by padding; pszText is
// at 24, cchTextMax at 32, iImage at 36, lParam at 40, iIndent at 48, cColumns at 56, the two
// pointers at 64 and 72, and iGroup at 80, padded to 88.
static_assert(offsetof(LVITEMW, pszText) == 24 && offsetof(LVITEMW, lParam) == 40 && sizeof(LVITEMW) == 88);

struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
  int cxMin;
  int cxDefault;
  int cxIdeal;
};
using LPLVCOLUMNW = LVCOLUMNW*;
using LVCOLUMN = LVCOLUMNW;
// fmt is at 4 and cx at 8, with padding to pszText at 16; the seven ints from cchTextMax at 24 end
// at 52, and alignment pads the record to 56.
static_assert(offsetof(LVCOLUMNW, pszText) == 16 && sizeof(LVCOLUMNW) == 56);

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
// After the 24-byte header come five ints at 24 to 40, ptAction at 44, four pad bytes, and lParam
// at 56.
static_assert(offsetof(NMLISTVIEW, ptAction) == 44 && offsetof(NMLISTVIEW, lParam) == 56);

// The fields match NMLISTVIEW in the same order, with uKeyFlags added after lParam, so the shared
// fields sit at the same offsets.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
  int iGroup;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;
// pt fills 0 to 7, flags is at 8, iItem at 12, iSubItem at 16 and iGroup at 20, for 24 bytes.
static_assert(offsetof(LVHITTESTINFO, iItem) == 12 && sizeof(LVHITTESTINFO) == 24);

struct NMLVGETINFOTIPW {
  NMHDR hdr;
  DWORD dwFlags;
  LPWSTR pszText;
  int cchTextMax;
  int iItem;
  int iSubItem;
  LPARAM lParam;
};
using LPNMLVGETINFOTIPW = NMLVGETINFOTIPW*;
using NMLVGETINFOTIP = NMLVGETINFOTIPW;
// dwFlags, at 24, is padded so pszText lands at 32; cchTextMax is at 40, iItem at 44 and iSubItem
// at 48, with padding to lParam at 56, for 64 bytes.
static_assert(offsetof(NMLVGETINFOTIPW, pszText) == 32 && sizeof(NMLVGETINFOTIPW) == 64);

// Header controls: the column headings of a report list view, a child of the list.
#define WC_HEADERW u"SysHeader32"
#define HDM_FIRST 0x1200u
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_GETITEMW (HDM_FIRST + 11)
#define HDM_GETORDERARRAY (HDM_FIRST + 17)
#define HDI_WIDTH 0x0001u
#define HDI_FORMAT 0x0004u
#define HDI_ORDER 0x0080u
#define HDN_FIRST (0u - 300u)
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20u)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21u)
#define HDN_ITEMCLICKW (HDN_FIRST - 22u)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25u)
#define HDN_BEGINTRACKW (HDN_FIRST - 26u)
#define HDN_ENDTRACKW (HDN_FIRST - 27u)
#define HDN_TRACKW (HDN_FIRST - 28u)
// The drag codes, at base - 10 and base - 11, have no wide form and lie apart from the wide group
// at base - 20 to base - 28.
#define HDN_BEGINDRAG (HDN_FIRST - 10u)
#define HDN_ENDDRAG (HDN_FIRST - 11u)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGW
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDW
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKW
#define HDN_BEGINTRACK HDN_BEGINTRACKW
#define HDN_ENDTRACK HDN_ENDTRACKW
#define HDN_TRACK HDN_TRACKW

struct HDITEMW {
  UINT mask;
  int cxy;
  LPWSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  int iOrder;
  UINT type;
  void* pvFilter;
  UINT state;
};
using LPHDITEMW = HDITEMW*;
using HDITEM = HDITEMW;
// cxy is at 4, hbm at 16, cchTextMax at 24, fmt at 28, lParam at 32, iImage at 40, type at 48,
// pvFilter at 56 and state at 64, padded to 72.
static_assert(offsetof(HDITEMW, pszText) == 8 && offsetof(HDITEMW, iOrder) == 44 && sizeof(HDITEMW) == 72);

struct NMHEADERW {
  NMHDR hdr;
  int iItem;
  int iButton;
  HDITEMW* pitem;
};
using LPNMHEADERW = NMHEADERW*;
using NMHEADER = NMHEADERW;
using LPNMHEADER = NMHEADERW*;
// iItem and iButton fill 24 to 31, and pitem, a pointer to an HDITEMW, is at 32.
static_assert(offsetof(NMHEADERW, pitem) == 32 && sizeof(NMHEADERW) == 40);

using PFNLVCOMPARE = int(CALLBACK*)(LPARAM, LPARAM, LPARAM);

// Custom drawing: a list view asks its parent at each stage of its painting (NM_CUSTOMDRAW); the answer
// says which later stages to report and whether to draw at all.
#define NM_CUSTOMDRAW (NM_FIRST - 12u)
#define CDDS_PREPAINT 0x00000001u
#define CDDS_POSTPAINT 0x00000002u
#define CDDS_ITEM 0x00010000u
// An item stage combines CDDS_ITEM with a paint stage, so CDDS_ITEMPREPAINT is 0x00010001.
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000u
#define CDRF_DODEFAULT 0x00000000u
#define CDRF_NEWFONT 0x00000002u
#define CDRF_SKIPDEFAULT 0x00000004u
#define CDRF_NOTIFYPOSTPAINT 0x00000010u
#define CDRF_NOTIFYITEMDRAW 0x00000020u
// Both names are 0x20, so a single returned bit requests both item drawing and subitem drawing.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020u
#define CDIS_SELECTED 0x0001u
#define CDIS_FOCUS 0x0010u

struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;
static_assert(offsetof(NMCUSTOMDRAW, hdc) == 32 && offsetof(NMCUSTOMDRAW, dwItemSpec) == 56);
// dwDrawStage, at 24, is padded to hdc at 32; rc fills 40 to 55, dwItemSpec is at 56, uItemState
// at 64 and lItemlParam at 72, for 80 bytes.
static_assert(sizeof(NMCUSTOMDRAW) == 80);

struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iSubItem;
  DWORD dwItemType;
  COLORREF clrFace;
  int iIconEffect;
  int iIconPhase;
  int iPartId;
  int iStateId;
  RECT rcText;
  UINT uAlign;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;
static_assert(offsetof(NMLVCUSTOMDRAW, clrText) == 80 && offsetof(NMLVCUSTOMDRAW, rcText) == 116);
// nmcd comes first, so the same address can be read as an NMCUSTOMDRAW. clrText is at 80 and nine
// 4-byte fields end at 116, where rcText begins; uAlign is at 132, for 136 bytes.
static_assert(sizeof(NMLVCUSTOMDRAW) == 136);

// A row's tick (LVS_EX_CHECKBOXES): TRUE ticked, FALSE unticked (-1 for a row without a tick box).
inline BOOL ListView_GetCheckState(HWND list, UINT index) {
  const auto tick = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
  // The state image moves down to an index and then drops by one: 0x2000 >> 12 = 2 gives TRUE,
  // 0x1000 gives FALSE, and an index above 2 gives a value above TRUE.
  return static_cast<BOOL>(tick >> 12) - 1;
}
inline void ListView_SetCheckState(HWND list, UINT index, BOOL check) {
  // Zeroing the record and setting stateMask to the image bits limits the change to the tick, so
  // selection and focus bits stay as they are; any nonzero check selects image 2.
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(check ? 2 : 1);
  SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}
