/*
 * Builds each window class's message table at compile time. DECLARE_MESSAGE_MAP declares two
 * functions; BEGIN_MESSAGE_MAP and END_MESSAGE_MAP define them around a static array that the ON_
 * macros fill. Each entry holds the message, notification code, inclusive control id range, a
 * signature tag and the handler as a CWnd member pointer, and the tag says which union member
 * holds it. END_MESSAGE_MAP appends the terminating entry and links the table to the base class's,
 * so handlers must belong to classes derived from CWnd.
 */
#pragma once
// Message maps as plain tables: each class's table names the messages, notification codes and control ids
// it handles and the member that handles them; a lookup walks from the class's table to its bases'.

#include "ui/winuser.h"

// Incomplete types are enough here: they appear only in the parameter lists of member-pointer
// types.
class CWnd;
class CScrollBar;
class CDC;
class CPoint;


// The handler's signature, so that the dispatcher calls it with the right arguments.
enum AfxSig : UINT_PTR {
  // Zero marks the terminating entry END_MESSAGE_MAP writes.
  AfxSig_end = 0,
  AfxSig_vv,          // void ()
  AfxSig_vw,          // void (UINT id) for id ranges
  AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)
  AfxSig_notify,      // void (NMHDR*, LRESULT*)
  AfxSig_notify_range,  // void (UINT id, NMHDR*, LRESULT*)
  AfxSig_scroll,      // void (UINT code, UINT pos, CScrollBar*)
  AfxSig_timer,       // void (UINT_PTR)
  AfxSig_help,        // BOOL (HELPINFO*)
  AfxSig_context,     // void (CWnd*, CPoint)
  AfxSig_drawitem,    // void (int, LPDRAWITEMSTRUCT)
  AfxSig_measureitem, // void (int, LPMEASUREITEMSTRUCT)
  AfxSig_setcursor,   // BOOL (CWnd*, UINT, UINT)
  AfxSig_showwindow,  // void (BOOL, UINT)
  AfxSig_focus,       // void (CWnd*)
  // Shares the focus member of AfxHandler; the handler type is the same as for AfxSig_focus and
  // only the source of the window argument differs.
  AfxSig_capture,     // void (CWnd*), the window from lParam
  AfxSig_mouse,       // void (UINT, CPoint)
  AfxSig_ctlcolor,    // HBRUSH (CDC*, CWnd*, UINT)
  AfxSig_key,         // void (UINT, UINT, UINT)
  AfxSig_nccalcsize,  // void (BOOL, NCCALCSIZE_PARAMS*)
  AfxSig_getdlgcode,  // UINT ()
  AfxSig_ctlcolor_reflect,  // HBRUSH (CDC*, UINT)
};

// The handler, one member per signature; nSig says which one is set.
union AfxHandler {
  // Every member points to a member of CWnd, so one union fits every signature; only the member
  // that nSig names holds a handler.
  void (CWnd::*vv)();
  void (CWnd::*vw)(UINT);
  LRESULT (CWnd::*lwl)(WPARAM, LPARAM);
  void (CWnd::*notify)(NMHDR*, LRESULT*);
  void (CWnd::*notify_range)(UINT, NMHDR*, LRESULT*);
  void (CWnd::*scroll)(UINT, UINT, CScrollBar*);
  void (CWnd::*timer)(UINT_PTR);
  BOOL (CWnd::*help)(HELPINFO*);
  void (CWnd::*context)(CWnd*, CPoint);
  void (CWnd::*drawitem)(int, LPDRAWITEMSTRUCT);
  void (CWnd::*measureitem)(int, LPMEASUREITEMSTRUCT);
  BOOL (CWnd::*setcursor)(CWnd*, UINT, UINT);
  void (CWnd::*showwindow)(BOOL, UINT);
  // Also holds the handlers of AfxSig_capture entries.
  void (CWnd::*focus)(CWnd*);
  void (CWnd::*mouse)(UINT, CPoint);
  void (CWnd::*key)(UINT, UINT, UINT);
  HBRUSH (CWnd::*ctlcolor)(CDC*, CWnd*, UINT);
  void (CWnd::*nccalcsize)(BOOL, NCCALCSIZE_PARAMS*);
  UINT (CWnd::*getdlgcode)();
  HBRUSH (CWnd::*ctlcolor_reflect)(CDC*, UINT);
};

// A control's notification reflected back to the control's own object (ON_..._REFLECT): the parent's
// message plus this base. A reflected handler that takes it leaves the parent's table unasked.
#define WM_REFLECT_BASE 0xBC00u
// Used only as an offset from WM_REFLECT_BASE for reflected colour messages; ON_WM_CTLCOLOR lists
// the separate colour messages instead.
#define WM_CTLCOLOR 0x0019u

struct AFX_MSGMAP_ENTRY {
  // Reflected entries store WM_REFLECT_BASE plus the message: ON_NOTIFY_REFLECT stores 0xBC00 +
  // WM_NOTIFY (0x004E), which is 0xBC4E.
  UINT nMessage;
  // The notification code from WM_COMMAND or from the NMHDR; 0 in entries for plain messages.
  UINT nCode;
  // With nLastID this bounds an inclusive id range; macros for a single id store the same id in
  // both.
  UINT nID;
  UINT nLastID;
  // An AfxSig value naming the member of pfn that is set.
  UINT_PTR nSig;
  AfxHandler pfn;
};

struct AFX_MSGMAP {
  // A function rather than a pointer to the base's table, because that table is a function-local
  // static reached only through the base's own GetThisMessageMap.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  // Points at the first entry of an array that ends with an AfxSig_end entry.
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define afx_msg

// Ends in protected, so class members written after the macro without their own access specifier
// are protected.
#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  virtual const AFX_MSGMAP* GetMessageMap() const;

// GetMessageMap is virtual so a CWnd pointer reaches the most derived class's table, while the
// static GetThisMessageMap is what derived tables link to. ThisClass names the class for the
// ON_WM_ macros and TheBaseClass the base for END_MESSAGE_MAP; the macro leaves the array's
// initializer open for the entries.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                           \
    using ThisClass [[maybe_unused]] = theClass;                              \
    using TheBaseClass = baseClass;                                           \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// The base class named in BEGIN_MESSAGE_MAP must have a GetThisMessageMap reachable from here.
// Both statics are initialized once, on the first call, which C++ makes thread-safe for
// function-local statics.
#define END_MESSAGE_MAP()                                                            \
  {0, 0, 0, 0, AfxSig_end, {nullptr}}                                                \
  }                                                                                  \
  ;                                                                                  \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                \
  }

// The handler, checked against its signature, stored in the member of that signature.
#define AFX_HANDLER(field, signature, member) \
  { .field = static_cast<signature>(member) }

// BN_CLICKED is 0, so this entry is the same as ON_BN_CLICKED for the same id.
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, AFX_HANDLER(vv, void (CWnd::*)(), memberFxn)},
// One entry covers idLast - id + 1 ids; the handler gets the id in its UINT.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                            \
  {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vw,              \
   AFX_HANDLER(vw, void (CWnd::*)(UINT), memberFxn)},
// Matches one notification code from one control id; every ON_BN_, ON_EN_, ON_CBN_, ON_LBN_ and
// ON_STN_ macro below expands to it.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                              \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, \
   AFX_HANDLER(vv, void (CWnd::*)(), memberFxn)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                    \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vw, \
   AFX_HANDLER(vw, void (CWnd::*)(UINT), memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                               \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_notify, \
   AFX_HANDLER(notify, void (CWnd::*)(NMHDR*, LRESULT*), memberFxn)},
// Like ON_CONTROL_RANGE, the handler gets the id first, then the NMHDR and the result.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast),            \
   AfxSig_notify_range, AFX_HANDLER(notify_range, void (CWnd::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
// Code and id are stored as 0; the handler gets the raw WPARAM and LPARAM and answers the LRESULT
// itself.
#define ON_MESSAGE(message, memberFxn) \
  {static_cast<UINT>(message), 0, 0, 0, AfxSig_lwl, AFX_HANDLER(lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)},

// The ON_WM_ macros take no handler name: each binds a fixed member of ThisClass, which must be
// declared with exactly the listed signature or the static_cast in AFX_HANDLER fails to compile.
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_vv, AFX_HANDLER(vv, void (CWnd::*)(), &ThisClass::OnPaint)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AfxSig_vv, AFX_HANDLER(vv, void (CWnd::*)(), &ThisClass::OnDestroy)},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, AfxSig_vv, AFX_HANDLER(vv, void (CWnd::*)(), &ThisClass::OnClose)},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AfxSig_timer, AFX_HANDLER(timer, void (CWnd::*)(UINT_PTR), &ThisClass::OnTimer)},
#define ON_WM_HSCROLL()               \
  {WM_HSCROLL, 0, 0, 0, AfxSig_scroll, \
   AFX_HANDLER(scroll, void (CWnd::*)(UINT, UINT, CScrollBar*), &ThisClass::OnHScroll)},
#define ON_WM_VSCROLL()               \
  {WM_VSCROLL, 0, 0, 0, AfxSig_scroll, \
   AFX_HANDLER(scroll, void (CWnd::*)(UINT, UINT, CScrollBar*), &ThisClass::OnVScroll)},
#define ON_WM_HELPINFO() \
  {WM_HELP, 0, 0, 0, AfxSig_help, AFX_HANDLER(help, BOOL (CWnd::*)(HELPINFO*), &ThisClass::OnHelpInfo)},
#define ON_WM_CONTEXTMENU() \
  {WM_CONTEXTMENU, 0, 0, 0, AfxSig_context, AFX_HANDLER(context, void (CWnd::*)(CWnd*, CPoint), &ThisClass::OnContextMenu)},
#define ON_WM_DRAWITEM()                 \
  {WM_DRAWITEM, 0, 0, 0, AfxSig_drawitem, \
   AFX_HANDLER(drawitem, void (CWnd::*)(int, LPDRAWITEMSTRUCT), &ThisClass::OnDrawItem)},
#define ON_WM_MEASUREITEM()                    \
  {WM_MEASUREITEM, 0, 0, 0, AfxSig_measureitem, \
   AFX_HANDLER(measureitem, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), &ThisClass::OnMeasureItem)},
#define ON_WM_SETCURSOR()                  \
  {WM_SETCURSOR, 0, 0, 0, AfxSig_setcursor, \
   AFX_HANDLER(setcursor, BOOL (CWnd::*)(CWnd*, UINT, UINT), &ThisClass::OnSetCursor)},
#define ON_WM_SHOWWINDOW() \
  {WM_SHOWWINDOW, 0, 0, 0, AfxSig_showwindow, AFX_HANDLER(showwindow, void (CWnd::*)(BOOL, UINT), &ThisClass::OnShowWindow)},
#define ON_WM_SETFOCUS() \
  {WM_SETFOCUS, 0, 0, 0, AfxSig_focus, AFX_HANDLER(focus, void (CWnd::*)(CWnd*), &ThisClass::OnSetFocus)},
#define ON_WM_KILLFOCUS() \
  {WM_KILLFOCUS, 0, 0, 0, AfxSig_focus, AFX_HANDLER(focus, void (CWnd::*)(CWnd*), &ThisClass::OnKillFocus)},
// Stored in the focus member but tagged AfxSig_capture, so the window argument comes from lParam.
#define ON_WM_CAPTURECHANGED() \
  {WM_CAPTURECHANGED, 0, 0, 0, AfxSig_capture, \
   AFX_HANDLER(focus, void (CWnd::*)(CWnd*), &ThisClass::OnCaptureChanged)},
#define ON_WM_LBUTTONDOWN() \
  {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_mouse, AFX_HANDLER(mouse, void (CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonDown)},
#define ON_WM_LBUTTONUP() \
  {WM_LBUTTONUP, 0, 0, 0, AfxSig_mouse, AFX_HANDLER(mouse, void (CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonUp)},
#define ON_WM_MOUSEMOVE() \
  {WM_MOUSEMOVE, 0, 0, 0, AfxSig_mouse, AFX_HANDLER(mouse, void (CWnd::*)(UINT, CPoint), &ThisClass::OnMouseMove)},
#define ON_WM_KEYDOWN() \
  {WM_KEYDOWN, 0, 0, 0, AfxSig_key, AFX_HANDLER(key, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnKeyDown)},
#define ON_WM_CHAR() \
  {WM_CHAR, 0, 0, 0, AfxSig_key, AFX_HANDLER(key, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnChar)},
#define ON_WM_GETDLGCODE() \
  {WM_GETDLGCODE, 0, 0, 0, AfxSig_getdlgcode, AFX_HANDLER(getdlgcode, UINT (CWnd::*)(), &ThisClass::OnGetDlgCode)},
#define ON_WM_NCCALCSIZE()                    \
  {WM_NCCALCSIZE, 0, 0, 0, AfxSig_nccalcsize, \
   AFX_HANDLER(nccalcsize, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), &ThisClass::OnNcCalcSize)},
// Carries no id, since the entry sits in the control's own table.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                     \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0, AfxSig_vv, \
   AFX_HANDLER(vv, void (CWnd::*)(), memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                     \
  {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, AfxSig_notify, \
   AFX_HANDLER(notify, void (CWnd::*)(NMHDR*, LRESULT*), memberFxn)},
// Binds CtlColor, not OnCtlColor, and passes no window, as the control being coloured is the
// handler's own object.
#define ON_WM_CTLCOLOR_REFLECT()                                      \
  {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_ctlcolor_reflect, \
   AFX_HANDLER(ctlcolor_reflect, HBRUSH (CWnd::*)(CDC*, UINT), &ThisClass::CtlColor)},
// Five entries sharing one handler, one for each of the dialog, static, edit, button and list box
// colour messages.
#define ON_WM_CTLCOLOR()                                                                   \
  {WM_CTLCOLORDLG, 0, 0, 0, AfxSig_ctlcolor,                                                \
   AFX_HANDLER(ctlcolor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor)},               \
      {WM_CTLCOLORSTATIC, 0, 0, 0, AfxSig_ctlcolor,                                         \
       AFX_HANDLER(ctlcolor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor)},           \
      {WM_CTLCOLOREDIT, 0, 0, 0, AfxSig_ctlcolor,                                           \
       AFX_HANDLER(ctlcolor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor)},           \
      {WM_CTLCOLORBTN, 0, 0, 0, AfxSig_ctlcolor,                                            \
       AFX_HANDLER(ctlcolor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor)},           \
      {WM_CTLCOLORLISTBOX, 0, 0, 0, AfxSig_ctlcolor,                                        \
       AFX_HANDLER(ctlcolor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor)},
