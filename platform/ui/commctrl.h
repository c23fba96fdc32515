/*
 * Defines the constants, message numbers, notification codes and records that code uses to drive
 * the kit's up-down, trackbar, progress bar, tab and property-sheet controls by sending window
 * messages. Notification codes count down from each control's own base in unsigned arithmetic, so
 * they sit near the top of the UINT range. Records travel by address in an LPARAM, and
 * static_asserts fix their 64-bit offsets and sizes. A sheet is built from a PROPSHEETHEADERW that
 * points either at PROPSHEETPAGEW records or at handles from CreatePropertySheetPageW, and that
 * header is handed to PropertySheetW.
 */
#pragma once
// The common controls of the user-interface kit: up-down, trackbar, progress bar, tab control, and the
// property-sheet notifications and messages.

#include "ui/winuser.h"

// These are UTF-16 class names for window creation; the tree and list view names are here, while
// their messages are in the views header.
#define UPDOWN_CLASSW u"msctls_updown32"
#define TRACKBAR_CLASSW u"msctls_trackbar32"
#define PROGRESS_CLASSW u"msctls_progress32"
#define WC_TABCONTROLW u"SysTabControl32"
#define WC_TREEVIEWW u"SysTreeView32"
#define WC_LISTVIEWW u"SysListView32"

// The colour that stands for the system's own.
#define CLR_DEFAULT 0xFF000000u

// Generic notifications.
#define NM_FIRST 0u
// Subtracting from 0u wraps around, so NM_CLICK, 0u - 2u, is 0xFFFFFFFE; the code six below the
// base is not defined.
#define NM_OUTOFMEMORY (NM_FIRST - 1u)
#define NM_CLICK (NM_FIRST - 2u)
#define NM_DBLCLK (NM_FIRST - 3u)
#define NM_RETURN (NM_FIRST - 4u)
#define NM_RCLICK (NM_FIRST - 5u)
#define NM_SETFOCUS (NM_FIRST - 7u)
#define NM_KILLFOCUS (NM_FIRST - 8u)

// Tooltips: the tools a window names for the mouse (CWnd::OnToolHitTest fills one).
#define TTF_IDISHWND 0x0001u
// Converting -1 to a pointer sets every bit; the result is a marker to compare against and is
// never an address to read.
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<LONG_PTR>(-1)))

struct TTTOOLINFOW {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPWSTR lpszText;
  LPARAM lParam;
  void* lpReserved;
};
using TOOLINFOW = TTTOOLINFOW;
using TOOLINFO = TTTOOLINFOW;
using LPTOOLINFOW = TTTOOLINFOW*;
// On a 64-bit build, cbSize and uFlags fill bytes 0 to 7, hwnd is at 8, uId at 16, the 16-byte
// rect at 24, hinst at 40, lpszText at 48, lParam at 56 and lpReserved at 64, for 72 bytes.
static_assert(offsetof(TTTOOLINFOW, uId) == 16 && offsetof(TTTOOLINFOW, lpszText) == 48 && sizeof(TTTOOLINFOW) == 72);

// Up-down controls.
#define UDS_WRAP 0x0001u
#define UDS_SETBUDDYINT 0x0002u
#define UDS_ALIGNRIGHT 0x0004u
#define UDS_ALIGNLEFT 0x0008u
#define UDS_AUTOBUDDY 0x0010u
#define UDS_ARROWKEYS 0x0020u
#define UDS_HORZ 0x0040u
#define UDS_NOTHOUSANDS 0x0080u
// Up-down messages start at WM_USER + 101, which are the same numbers PSM_SETCURSEL and the
// messages after it use, so a message number has meaning only together with the class of the
// window that receives it.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDN_FIRST (0u - 721u)
#define UDN_DELTAPOS (UDN_FIRST - 1u)
// 0x7fff is 32767, the largest signed 16-bit value; UD_MINVAL is its negation, -32767, not -32768.
#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;
// NMHDR takes 24 bytes, so iPos is at 24, iDelta at 28, and the record is 32 bytes.
static_assert(offsetof(NMUPDOWN, iPos) == 24 && sizeof(NMUPDOWN) == 32);

// Trackbars.
#define TBS_AUTOTICKS 0x0001u
#define TBS_VERT 0x0002u
#define TBS_HORZ 0x0000u
#define TBS_NOTICKS 0x0010u
// Trackbar messages start at WM_USER itself, and WM_USER + 1 is both TBM_GETRANGEMIN and
// PBM_SETRANGE, so these numbers also depend on the receiving class.
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
// The values 0 to 8 are single codes compared for equality; they are not bits to combine.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// Progress bars.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_GETBKCOLOR (WM_USER + 14)
#define PBM_GETBARCOLOR (WM_USER + 15)
#define CCM_FIRST 0x2000u
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
// The background colour uses the shared CCM_SETBKCOLOR, 0x2001, which lies outside the WM_USER
// block of the other progress messages.
#define PBM_SETBKCOLOR CCM_SETBKCOLOR

// The two ints give the low and high bound of a range, 8 bytes with no size field.
struct PBRANGE {
  int iLow;
  int iHigh;
};
using PPBRANGE = PBRANGE*;

// Tab controls.
#define TCM_FIRST 0x1300u
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
// Only the wide messages exist, and the unsuffixed names are aliases for them.
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW
#define TCS_SINGLELINE 0x0000u
#define TCS_MULTILINE 0x0200u
// These bits go in TCITEMW::mask to choose which fields are read or filled.
#define TCIF_TEXT 0x0001u
#define TCIF_IMAGE 0x0002u
#define TCIF_PARAM 0x0008u
#define TCN_FIRST (0u - 550u)
#define TCN_SELCHANGE (TCN_FIRST - 1u)
// The base wraps to 0u - 550u; TCN_SELCHANGING, at base - 2, is numerically below TCN_SELCHANGE.
#define TCN_SELCHANGING (TCN_FIRST - 2u)

struct TCITEMW {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
using LPTCITEMW = TCITEMW*;
using TCITEM = TCITEMW;
// mask is at 0 and the two state words at 4 and 8, followed by four pad bytes; pszText is at 16,
// cchTextMax at 24, iImage at 28 and lParam at 32, for 40 bytes.
static_assert(offsetof(TCITEMW, pszText) == 16 && offsetof(TCITEMW, lParam) == 32 && sizeof(TCITEMW) == 40);

// Property sheets.
#define PSN_FIRST (0u - 200u)
// Subtracting 0u makes PSN_SETACTIVE equal to PSN_FIRST; the code at base - 4 is not defined.
#define PSN_SETACTIVE (PSN_FIRST - 0u)
#define PSN_KILLACTIVE (PSN_FIRST - 1u)
#define PSN_APPLY (PSN_FIRST - 2u)
#define PSN_RESET (PSN_FIRST - 3u)
#define PSN_HELP (PSN_FIRST - 5u)
#define PSN_WIZBACK (PSN_FIRST - 6u)
#define PSN_WIZNEXT (PSN_FIRST - 7u)
#define PSN_WIZFINISH (PSN_FIRST - 8u)
#define PSN_QUERYCANCEL (PSN_FIRST - 9u)
// These are plain result codes, not flags to combine.
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM 0x3

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};
using LPPSHNOTIFY = PSHNOTIFY*;
// lParam follows the 24-byte NMHDR at offset 24, and the record is 32 bytes.
static_assert(offsetof(PSHNOTIFY, lParam) == 24 && sizeof(PSHNOTIFY) == 32);

// Each macro sends the page window hwnd through WPARAM by reinterpret_cast, and the expression
// yields the result of SendMessageW.
#define PropSheet_Changed(hDlg, hwnd) SendMessageW(hDlg, PSM_CHANGED, reinterpret_cast<WPARAM>(hwnd), 0)
#define PropSheet_UnChanged(hDlg, hwnd) SendMessageW(hDlg, PSM_UNCHANGED, reinterpret_cast<WPARAM>(hwnd), 0)

// Property sheet pages and headers.
struct PROPSHEETPAGEW;
using LPFNPSPCALLBACKW = UINT(CALLBACK*)(HWND hwnd, UINT uMsg, PROPSHEETPAGEW* ppsp);
// The type is only declared, so an HPROPSHEETPAGE can be held and passed but not dereferenced.
struct PropSheetPageHandle;
using HPROPSHEETPAGE = PropSheetPageHandle*;

// PSP_DEFAULT is zero and sets nothing; the other bits choose which union member and which
// optional fields are read.
#define PSP_DEFAULT 0x00000000u
#define PSP_DLGINDIRECT 0x00000001u
#define PSP_USEHICON 0x00000002u
#define PSP_USEICONID 0x00000004u
#define PSP_USETITLE 0x00000008u
#define PSP_HASHELP 0x00000020u
#define PSP_USEREFPARENT 0x00000040u
#define PSP_USECALLBACK 0x00000080u
#define PSP_PREMATURE 0x00000400u
// These stage codes arrive as uMsg in the page's pfnCallback.
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

// dwFlags decides how each union is read: PSP_DLGINDIRECT makes it pResource instead of
// pszTemplate, and PSP_USEHICON makes it hIcon instead of pszIcon.
struct PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCWSTR pszTemplate;
    LPCDLGTEMPLATEW pResource;
  };
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKW pfnCallback;
  UINT* pcRefParent;
  LPCWSTR pszHeaderTitle;
  LPCWSTR pszHeaderSubTitle;
  HANDLE hActCtx;
};
using LPPROPSHEETPAGEW = PROPSHEETPAGEW*;
using LPCPROPSHEETPAGEW = const PROPSHEETPAGEW*;
using PROPSHEETPAGE = PROPSHEETPAGEW;
static_assert(offsetof(PROPSHEETPAGEW, pszTemplate) == 16 && offsetof(PROPSHEETPAGEW, pfnDlgProc) == 40);
// The unions are at 16 and 24, pszTitle at 32, pfnCallback at 56, pcRefParent at 64, the header
// strings at 72 and 80, and hActCtx at 88, for 96 bytes.
static_assert(offsetof(PROPSHEETPAGEW, lParam) == 48 && sizeof(PROPSHEETPAGEW) == 96);

#define PSH_DEFAULT 0x00000000u
#define PSH_PROPTITLE 0x00000001u
#define PSH_USEHICON 0x00000002u
#define PSH_USEICONID 0x00000004u
#define PSH_PROPSHEETPAGE 0x00000008u
#define PSH_WIZARD 0x00000020u
#define PSH_USEPSTARTPAGE 0x00000040u
#define PSH_NOAPPLYNOW 0x00000080u
#define PSH_USECALLBACK 0x00000100u
#define PSH_HASHELP 0x00000200u
#define PSH_MODELESS 0x00000400u
#define PSH_NOCONTEXTHELP 0x02000000u
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

using PFNPROPSHEETCALLBACK = int(CALLBACK*)(HWND, UINT, LPARAM);

// PSH_USEPSTARTPAGE makes the start union pStartPage instead of nStartPage, and PSH_PROPSHEETPAGE
// makes the pages union ppsp, an array of nPages records, instead of phpage, nPages handles.
struct PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszCaption;
  UINT nPages;
  union {
    UINT nStartPage;
    LPCWSTR pStartPage;
  };
  union {
    LPCPROPSHEETPAGEW ppsp;
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
};
using LPCPROPSHEETHEADERW = const PROPSHEETHEADERW*;
using PROPSHEETHEADER = PROPSHEETHEADERW;
static_assert(offsetof(PROPSHEETHEADERW, pszCaption) == 32 && offsetof(PROPSHEETHEADERW, nPages) == 40);
// hwndParent is at 8, hInstance at 16 and the icon at 24; four pad bytes after nPages put the
// start page at 48, the pages at 56 and pfnCallback at 64.
static_assert(offsetof(PROPSHEETHEADERW, ppsp) == 56 && sizeof(PROPSHEETHEADERW) == 72);

// The property sheet's own controls.
#define IDC_PROPSHEET_TAB 0x3020
#define ID_APPLY_NOW 0x3021

WINBASEAPI HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer);
WINBASEAPI BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage);
WINBASEAPI INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph);
