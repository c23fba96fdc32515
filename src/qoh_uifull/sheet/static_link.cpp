/*
 * Turns a static control into a link. A click or a typed blank calls Navigate, which tries three
 * sources for the target in turn and changes the colour once the shell opens one. CtlColor draws
 * the text underlined in the current colour, and the focus handlers XOR a rectangle onto the
 * parent. Each fallback overwrites linkText_, so after a failure it holds the last source tried.
 */
#include "sheet/static_link.h"

#include "base/resources.h"
#include "ui/commdlg.h"

namespace {

// The shell's answers above 32 mean it opened the target.
bool Open(const CString& target) {
  // An empty target fails before the shell is asked.
  if (target.IsEmpty()) return false;
  const auto result = reinterpret_cast<ULONG_PTR>(
      ShellExecuteW(nullptr, u"open", target.GetString(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports its result as an HINSTANCE value; 32 and below are error codes.
  return result > 32;
}

// The system's hand cursor, loaded once for every link of the module (system cursors are never freed).
HCURSOR HandCursor() {
  static const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  return hand;
}

}  // namespace

BEGIN_MESSAGE_MAP(CStaticLink, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_LBUTTONUP()
  ON_WM_CHAR()
  ON_WM_SETCURSOR()
  ON_WM_GETDLGCODE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CStaticLink::CStaticLink(LPCWSTR link, BOOL autoDelete) : linkText_(link ? link : u""), autoDelete_(autoDelete) {}

int CStaticLink::Navigate() {
  bool opened = Open(linkText_);
  // The order is the given text, then the string resource numbered by the control id, then the
  // window text.
  if (!opened && linkText_.LoadString(static_cast<UINT>(GetDlgCtrlID()))) opened = Open(linkText_);
  if (!opened) {
    GetWindowText(linkText_);
    opened = Open(linkText_);
  }
  if (!opened) {
    MessageBeep(0);
    return 0;
  }
  // The text stays purple for the object's life; nothing sets it back to kLinkColour.
  textColour_ = kVisitedLinkColour;
  Invalidate(TRUE);
  return 1;
}

bool CStaticLink::IsTextStatic() const {
  // The low byte of the style is the static type. Image, frame and other kinds return null and
  // keep the default drawing.
  const DWORD kind = GetStyle() & 0xFF;
  return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
}

HBRUSH CStaticLink::CtlColor(CDC* dc, UINT) {
  if (!IsTextStatic()) return nullptr;
  // Created on first paint from the control's own font with underline set. Without a font, a
  // zeroed LOGFONT is used.
  if (underlineFont_.GetSafeHandle() == nullptr) {
    LOGFONTW font{};
    if (CFont* own = GetFont()) own->GetLogFont(&font);
    font.lfUnderline = 1;
    underlineFont_.CreateFontIndirect(&font);
  }
  dc->SelectObject(&underlineFont_);
  dc->SetTextColor(textColour_);
  dc->SetBkMode(TRANSPARENT);
  // A null brush with a transparent mode lets the parent's background show through the text.
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CStaticLink::OnLButtonUp(UINT, CPoint) { Navigate(); }

void CStaticLink::OnChar(UINT c, UINT repeat, UINT flags) {
  // Only a blank follows the link. OnGetDlgCode asks for characters, so the dialog delivers them
  // here.
  if (c == u' ') {
    Navigate();
    return;
  }
  CStatic::OnChar(c, repeat, flags);
}

BOOL CStaticLink::OnSetCursor(CWnd*, UINT, UINT) {
  if (HandCursor() == nullptr) return FALSE;
  SetCursor(HandCursor());
  return TRUE;
}

UINT CStaticLink::OnGetDlgCode() { return DLGC_WANTCHARS; }

void CStaticLink::OnSetFocus(CWnd*) { ToggleFocusRectangle(); }

void CStaticLink::OnKillFocus(CWnd*) { ToggleFocusRectangle(); }

void CStaticLink::ToggleFocusRectangle() {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  RECT rect{};
  // A left-aligned text hugs its text; any other style takes the whole control.
  if ((GetStyle() & 0x0F) == SS_LEFT) {
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    CGdiObject* old = dc.SelectObject(GetFont());
    dc.DrawText(text, &rect, DT_CALCRECT);
    if (old) dc.SelectObject(old);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) ClientToScreen(&corner);
    rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  } else {
    GetWindowRect(&rect);
  }
  // Grown by one pixel on every side, so the rectangle lies just outside the text.
  rect = {rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
  parent->ScreenToClient(&rect);
  CClientDC parentDc(parent);
  // DrawFocusRect draws with XOR, so each gain of focus must pair with a loss, or a rectangle is
  // left on the parent.
  parentDc.DrawFocusRect(&rect);
}

void CStaticLink::PostNcDestroy() {
  // With autoDelete_ the object must have been created with new, because it deletes itself after
  // its window is destroyed.
  if (autoDelete_) delete this;
}
