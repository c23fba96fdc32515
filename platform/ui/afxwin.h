#pragma once
// The dialog framework: application object, windows, dialogs, the standard controls, drawing contexts,
// message maps, data exchange and exceptions. Pages see only these classes and the Windows-named calls, so a
// visible backend can replace the headless kit underneath without touching them.

#include <memory>

#include "base/resources.h"
#include "gdi/wingdi.h"
#include "ui/afx.h"
#include "ui/afxmsg.h"
#include "ui/afxstr.h"
#include "ui/commctrl.h"
#include "ui/winuser.h"

#define AFX_IDW_PANE_FIRST 0xE900
#define ID_HELP 0xE146

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x, int y) : POINT{x, y} {}
  explicit CPoint(LPARAM packed)
      : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx, int cy) : SIZE{cx, cy} {}
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}  // NOLINT
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  operator LPRECT() { return this; }         // NOLINT
  operator LPCRECT() const { return this; }  // NOLINT
  void OffsetRect(int x, int y) {
    left += x;
    right += x;
    top += y;
    bottom += y;
  }
  void DeflateRect(int x, int y) {
    left += x;
    right -= x;
    top += y;
    bottom -= y;
  }
  BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  friend bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

// Drawing objects: each owns its GDI object and deletes it with itself; FromHandle gives a temporary
// object that owns nothing.
class WINPLAT_VISIBLE CGdiObject : public CObject {
 public:
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  ~CGdiObject() override { DeleteObject(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // A temporary object for a handle the caller does not own, valid until the next call for another handle.
  static CGdiObject* FromHandle(HGDIOBJ handle);
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object) {
    m_hObject = object;
    return object != nullptr;
  }
  HGDIOBJ Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
  }
  BOOL DeleteObject();
};

class WINPLAT_VISIBLE CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
};

class WINPLAT_VISIBLE CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
};

class CDC;

class WINPLAT_VISIBLE CBitmap : public CGdiObject {
 public:
  BOOL LoadBitmap(UINT id);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bits_per_pixel, bits));
  }
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) { return ::GetObjectW(m_hObject, sizeof(BITMAP), bitmap); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
};

class WINPLAT_VISIBLE CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT font);
  BOOL CreateFontIndirect(const LOGFONTW* logfont) { return Attach(::CreateFontIndirectW(logfont)); }
  int GetLogFont(LOGFONTW* logfont) const { return ::GetObjectW(m_hObject, sizeof(LOGFONTW), logfont); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
};

class WINPLAT_VISIBLE CPalette : public CGdiObject {
 public:
  BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
  BOOL CreateHalftonePalette(CDC* dc);
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }  // NOLINT
};

#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// A drawing context over the Windows calls: a window's context logs every call (see ui/recording_dc.h), a
// memory context draws pixels into its bitmap.
class WINPLAT_VISIBLE CDC : public CObject {
 public:
  HDC m_hDC = nullptr;

  CDC() = default;
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  static CDC* FromHandle(HDC dc);
  HDC GetSafeHdc() const { return m_hDC; }

  BOOL TextOut(int x, int y, LPCWSTR text, int count);
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  int DrawText(const CString& text, LPRECT rect, UINT format);
  // Sets the background colour and fills the rectangle with it.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillRect(LPCRECT rect, CBrush* brush);
  void FrameRect(LPCRECT rect, CBrush* brush);
  BOOL Rectangle(int left, int top, int right, int bottom);
  void DrawFocusRect(LPCRECT rect);
  // The top and left edges in one colour, the bottom and right ones in the other, one pixel wide.
  void Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y, int source_width,
                  int source_height, DWORD rop);
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);
  int SetMapMode(int mode);
  int GetMapMode() const;
  int SetStretchBltMode(int mode);
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPSIZE size) const;
  // The object selected before, as a temporary object of the same kind.
  CGdiObject* SelectObject(CGdiObject* object);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CBitmap* SelectObject(CBitmap* bitmap);
  CPalette* SelectPalette(CPalette* palette, BOOL force_background);
  UINT RealizePalette();
  CSize GetTextExtent(const CString& text) const;
  // A memory context compatible with `dc` (the screen without one), deleted with this object.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

 private:
  bool owned_ = false;  // made by CreateCompatibleDC
};

class CWnd;

// The context of a WM_PAINT: a recording context for the window while it lives.
class WINPLAT_VISIBLE CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC();

 private:
  struct Recording;
  std::unique_ptr<Recording> recording_;
};
using CClientDC = CPaintDC;

class CDataExchange;

class WINPLAT_VISIBLE CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  // The wait cursor over a long piece of work; the calls nest, and the last EndWaitCursor brings back the
  // cursor from before the first BeginWaitCursor.
  void BeginWaitCursor();
  void EndWaitCursor();
};

class WINPLAT_VISIBLE CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd();
  ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }  // NOLINT
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Windows known to the framework: permanent ones are attached objects, others get a temporary one.
  static CWnd* FromHandle(HWND window);
  static CWnd* FromHandlePermanent(HWND window);
  BOOL Attach(HWND window);
  HWND Detach();
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  virtual BOOL DestroyWindow();
  // Creates a window of a registered class (or a control) for this object.
  BOOL CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU id_or_menu, LPVOID param = nullptr);
  BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              LPVOID param = nullptr);

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
  virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
  // A control's object hears its parent's messages about it first: owner drawing, and what its table names
  // with ON_..._REFLECT (ReflectChildNotify).
  virtual BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  BOOL ReflectChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  virtual void PostNcDestroy();
  LRESULT Default();

  // Controls, text, state and placement.
  CWnd* GetDlgItem(int id) const;
  CWnd* GetParent() const;
  int GetDlgCtrlID() const;
  void SetWindowText(LPCWSTR text);
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  // WM_SETFONT and WM_GETFONT; the window does not own the font.
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  void SetDlgItemText(int id, LPCWSTR text);
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL is_signed = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int checked);
  int GetCheckedRadioButton(int first, int last) const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void ScreenToClient(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
  void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();
  BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height, UINT flags);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  // A child centres in its parent's client area; another window on `alternate`, else on its owner (the
  // screen when it has none, or the owner is hidden or minimized), and stays on the screen.
  void CenterWindow(CWnd* alternate = nullptr);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure);
  BOOL KillTimer(UINT_PTR id);
  CWnd* SetCapture();
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);

  // Data exchange between members and controls.
  BOOL UpdateData(BOOL save_and_validate = TRUE);
  virtual void DoDataExchange(CDataExchange* exchange);
  virtual BOOL PreTranslateMessage(struct MSG* message);

  // Default handlers, for the tables to name.
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
  afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hit_test, UINT message);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* window);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  // Reflects the message to the control's object (ON_WM_CTLCOLOR_REFLECT) before the default answer.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT control_type);
  afx_msg void OnChar(UINT c, UINT repeat, UINT flags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnNcCalcSize(BOOL calculate_valid_rects, NCCALCSIZE_PARAMS* sizes);

  // Tooltips: while they are on, every mouse move over the window, or over a child that has an object of the
  // framework, asks the window which tool lies under the pointer (client coordinates) before the move is handled. The answer is the tool's id, -1
  // for none; the default names the child control there (TTF_IDISHWND, text by callback). The kit shows no
  // tip window: what the hit test itself does is all a tool has.
  BOOL EnableToolTips(BOOL enable = TRUE);
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const;

  WNDPROC m_pfnSuper = nullptr;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

 private:
  BOOL dispatch(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  const AFX_MSGMAP_ENTRY* find_entry(UINT message, UINT code, UINT id) const;
  // Offers a message about a control to the control's own object; true when it took it.
  BOOL reflect_to(HWND control, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // Asks the nearest window with tooltips on, from this one up, for the tool under a mouse point.
  void hit_test_tool(LPARAM client_point) const;
  struct CurrentMessage {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
  } current_{};
  bool tool_tips_ = false;
};

// The handler that gives a window to the framework object.
WINPLAT_VISIBLE LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);


class WINPLAT_VISIBLE CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT template_id, CWnd* parent = nullptr);
  explicit CDialog(LPCWSTR template_name, CWnd* parent = nullptr);

  virtual INT_PTR DoModal();
  BOOL Create(UINT template_id, CWnd* parent = nullptr);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int result);

  LPCWSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM wparam, LPARAM lparam);
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

WINPLAT_VISIBLE INT_PTR CALLBACK AfxDlgProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

class WINPLAT_VISIBLE CButton : public CWnd {
 public:
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFFu; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  HBITMAP SetBitmap(HBITMAP bitmap);
  HICON SetIcon(HICON icon);
  virtual void DrawItem(LPDRAWITEMSTRUCT draw);
  virtual BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
};

class WINPLAT_VISIBLE CStatic : public CWnd {
 public:
  HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
  HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
  HBITMAP SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  }
  HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
  virtual void DrawItem(LPDRAWITEMSTRUCT draw);
  virtual BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
};

class WINPLAT_VISIBLE CEdit : public CWnd {
 public:
  void SetLimitText(UINT limit) { SendMessage(EM_LIMITTEXT, limit); }
  void LimitText(int limit = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit)); }
  UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
  void SetSel(int start, int end, BOOL no_scroll = FALSE);
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
  void ReplaceSel(LPCWSTR text, BOOL can_undo = FALSE) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(can_undo), reinterpret_cast<LPARAM>(text));
  }
  BOOL SetReadOnly(BOOL read_only = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(read_only))); }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }
};

class WINPLAT_VISIBLE CListBox : public CWnd {
 public:
  int AddString(LPCWSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCWSTR text) {
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  int FindString(int start, LPCWSTR text) const {
    return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCWSTR text) const {
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCWSTR text) {
    return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  virtual void DrawItem(LPDRAWITEMSTRUCT draw);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
  // A sorted owner-drawn list without strings asks where its items go: -1, 0 or 1.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT compare);
  virtual BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
};

class WINPLAT_VISIBLE CComboBox : public CWnd {
 public:
  int AddString(LPCWSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCWSTR text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  int FindString(int start, LPCWSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCWSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCWSTR text) {
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int InitStorage(int items, UINT bytes) { return static_cast<int>(SendMessage(CB_INITSTORAGE, static_cast<WPARAM>(items), bytes)); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  BOOL LimitText(int limit) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(limit))); }
  virtual void DrawItem(LPDRAWITEMSTRUCT draw);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
  // A sorted owner-drawn list without strings asks where its items go: -1, 0 or 1.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT compare);
  virtual BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
};

class WINPLAT_VISIBLE CScrollBar : public CWnd {
 public:
  int GetScrollPos() const { return static_cast<int>(SendMessage(SBM_GETPOS)); }
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(pos), redraw)); }
  void SetScrollRange(int low, int high, BOOL = TRUE) { SendMessage(SBM_SETRANGE, static_cast<WPARAM>(low), high); }
};

// The exchange between a window's members and its controls (UpdateData).
class WINPLAT_VISIBLE CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL save_and_validate) : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Reports a failed validation: the control in question gets the focus, and the exchange stops.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};

WINPLAT_VISIBLE void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
WINPLAT_VISIBLE void DDX_Text(CDataExchange* exchange, int id, CString& value);
WINPLAT_VISIBLE void DDX_Text(CDataExchange* exchange, int id, int& value);
WINPLAT_VISIBLE void DDX_Text(CDataExchange* exchange, int id, UINT& value);
WINPLAT_VISIBLE void DDX_Text(CDataExchange* exchange, int id, double& value);
WINPLAT_VISIBLE void DDX_Check(CDataExchange* exchange, int id, int& value);
WINPLAT_VISIBLE void DDX_Radio(CDataExchange* exchange, int id, int& value);
WINPLAT_VISIBLE void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
WINPLAT_VISIBLE void DDX_CBString(CDataExchange* exchange, int id, CString& value);
WINPLAT_VISIBLE void DDX_LBIndex(CDataExchange* exchange, int id, int& index);
WINPLAT_VISIBLE void DDX_Slider(CDataExchange* exchange, int id, int& value);
WINPLAT_VISIBLE void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count);
WINPLAT_VISIBLE void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum);
WINPLAT_VISIBLE void DDV_MinMaxUInt(CDataExchange* exchange, UINT value, UINT minimum, UINT maximum);
WINPLAT_VISIBLE void DDV_MinMaxDouble(CDataExchange* exchange, const double& value, double minimum, double maximum);

class WINPLAT_VISIBLE CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCWSTR app_name = nullptr);
  ~CWinApp();
  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message loop: dispatches this thread's messages until WM_QUIT and answers its code; -1 when nothing
  // was sent or posted within the modal driver's wait limit, as no user is there to feed it.
  virtual int Run();
  HCURSOR LoadStandardCursor(LPCWSTR name) const { return ::LoadCursorW(nullptr, name); }

  LPCWSTR m_pszAppName = nullptr;
  LPCWSTR m_pszExeName = nullptr;
  LPCWSTR m_pszHelpFilePath = nullptr;
  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;

 private:
  CString app_name_;
  struct AFX_MODULE_STATE* module_state_ = nullptr;
};

// The wait cursor while the object lives; the cursor before it comes back after.
class WINPLAT_VISIBLE CWaitCursor {
 public:
  CWaitCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { ::SetCursor(previous_); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  // Shows the wait cursor again, after something (a message box) changed it.
  void Restore() { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }

 private:
  HCURSOR previous_;
};

// A window class with the default procedure, registered once per set of values; answers its name.
WINPLAT_VISIBLE LPCWSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                            HICON icon = nullptr);

WINPLAT_VISIBLE CWinApp* AfxGetApp();
WINPLAT_VISIBLE HINSTANCE AfxGetInstanceHandle();
WINPLAT_VISIBLE HINSTANCE AfxGetResourceHandle();
WINPLAT_VISIBLE void AfxSetResourceHandle(HINSTANCE resources);
WINPLAT_VISIBLE LPCWSTR AfxGetAppName();
WINPLAT_VISIBLE int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT help_id = 0);
WINPLAT_VISIBLE int AfxMessageBox(UINT prompt_id, UINT type = MB_OK, UINT help_id = static_cast<UINT>(-1));

// The framework's state of one module: its instance, where its resources come from, its application object.
// A thread works in the program's state until AFX_MANAGE_STATE enters a module's own for a scope.
struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;  // null: the instance's own
  CWinApp* m_pCurrentWinApp = nullptr;
};

namespace winplat::ui {
// The state of the module that holds an address (the program's for an address in no module).
WINPLAT_VISIBLE AFX_MODULE_STATE* module_state_at(const void* address);
}  // namespace winplat::ui

// The calling module's own state: every module compiles its own copy, so the anchor lies in that module.
__attribute__((visibility("hidden"))) inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static const char anchor = 0;
  return winplat::ui::module_state_at(&anchor);
}
// The state the calling thread works in.
WINPLAT_VISIBLE AFX_MODULE_STATE* AfxGetModuleState();

class WINPLAT_VISIBLE AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
  ~AFX_MAINTAIN_STATE2();
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)
