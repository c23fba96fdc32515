/*
 * Gives the setup statics a reflected colour handler that selects a normal-weight, proof-quality
 * font, sets the text colour and returns the hollow brush, so text is drawn over the dialog's
 * background. The coloured static builds its font from its settings; the link builds an underlined
 * font, switches between hand and wait cursors and draws a focus frame on its parent that toggles.
 * Each font is made once, so its settings must be given before the first colour message or
 * measurement. When flagged, both delete themselves after their window is gone.
 */
#include "kit/static_controls.h"

#include <algorithm>
#include <optional>

#include "kit/text_drawing.h"

namespace {

// SS_LEFT, SS_CENTER and SS_RIGHT are the only types at or below SS_RIGHT; icon, bitmap and all
// other types are excluded.
bool IsTextStatic(const CWnd& control) { return (control.GetStyle() & SS_TYPEMASK) <= SS_RIGHT; }

// The control's font made over: normal weight, proof quality, TrueType only, and the character set, italic
// flag, height and face name where given.
void MakeStaticFont(CFont& font, const CWnd& control, std::optional<BYTE> charset, bool italic, bool underline,
                    int height, const std::u16string& face) {
  LOGFONTW logfont{};
  // Without a font set on the control, the stock GUI font supplies every field not changed below.
  HGDIOBJ base = control.GetFont() != nullptr ? control.GetFont()->GetSafeHandle() : GetStockObject(DEFAULT_GUI_FONT);
  GetObjectW(base, sizeof logfont, &logfont);
  logfont.lfWeight = FW_NORMAL;
  if (charset) logfont.lfCharSet = *charset;
  logfont.lfQuality = PROOF_QUALITY;
  logfont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  if (italic) logfont.lfItalic = TRUE;
  if (underline) logfont.lfUnderline = TRUE;
  // A height of 0 keeps the base font's height.
  if (height != 0) logfont.lfHeight = height;
  if (!face.empty()) {
    // The face is cut to LF_FACESIZE - 1 characters so the terminator always fits.
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), length, logfont.lfFaceName);
    logfont.lfFaceName[length] = 0;
  }
  font.CreateFontIndirect(&logfont);
}

HBRUSH PrepareText(CDC* dc, CFont& font, COLORREF colour) {
  dc->SelectObject(&font);
  dc->SetTextColor(colour);
  dc->SetBkMode(TRANSPARENT);
  // The hollow brush paints no background, and with TRANSPARENT mode the parent's surface shows
  // behind the text.
  return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

}  // namespace

BEGIN_MESSAGE_MAP(CStatCtrlColor, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CStatCtrlColor::CStatCtrlColor() : charset_(DEFAULT_CHARSET) {}

CStatCtrlColor::~CStatCtrlColor() = default;

CFont* CStatCtrlColor::ControlFont() {
  // The font is made on first need and kept, so setter calls after that do not change it.
  if (font_.GetSafeHandle() == nullptr) {
    MakeStaticFont(font_, *this, charset_, italic_, false, fontHeight_, faceName_);
  }
  return &font_;
}

HBRUSH CStatCtrlColor::CtlColor(CDC* dc, UINT) {
  // Returning null leaves non-text statics to their default colouring.
  if (!IsTextStatic(*this)) return nullptr;
  return PrepareText(dc, *ControlFont(), textColour_);
}

CSize CStatCtrlColor::GetTextExtent(std::u16string_view text) {
  const std::size_t feed = text.find(u'\n');
  // The feed itself stays: in "Hello\nVisit" the feed is at 5 and the text becomes "\nVisit"; a
  // text that starts with a feed is measured whole.
  if (feed != std::u16string_view::npos && feed != 0) text.remove_prefix(feed);
  HDC dc = GetDC(m_hWnd);
  // The control's font is selected for measuring, and the old object is restored before the
  // context is released.
  HGDIOBJ previous = SelectObject(dc, ControlFont()->GetSafeHandle());
  const SIZE size = MeasureText(text, dc);
  SelectObject(dc, previous);
  ReleaseDC(m_hWnd, dc);
  return CSize(size.cx, size.cy);
}

void CStatCtrlColor::PostNcDestroy() {
  CStatic::PostNcDestroy();
  // Deleting comes last, after the base cleanup; the flag is only for objects made with new.
  if (deleteOnDestroy_) delete this;
}

BEGIN_MESSAGE_MAP(CStaticLink, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_SETCURSOR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CStaticLink::CStaticLink()
    : hand_(LoadCursorW(nullptr, IDC_HAND)), wait_(LoadCursorW(nullptr, IDC_WAIT)) {}

CStaticLink::~CStaticLink() = default;

HBRUSH CStaticLink::CtlColor(CDC* dc, UINT) {
  if (!IsTextStatic(*this)) return nullptr;
  // Made once, on the first colour message; no character set is passed, so the base font's set
  // stays.
  if (underlined_.GetSafeHandle() == nullptr) {
    MakeStaticFont(underlined_, *this, std::nullopt, false, true, fontHeight_, faceName_);
  }
  return PrepareText(dc, underlined_, colour_);
}

BOOL CStaticLink::OnSetCursor(CWnd*, UINT, UINT) {
  // Returning TRUE keeps the default handling from resetting the cursor to the class cursor.
  SetCursor(busy_ ? wait_ : hand_);
  return TRUE;
}

// Gaining and then losing focus make one pair of draws, so the frame shows only while the link has
// focus.
void CStaticLink::OnSetFocus(CWnd*) { DrawFocusFrame(); }

void CStaticLink::OnKillFocus(CWnd*) { DrawFocusFrame(); }

// The dotted frame one pixel outside the text (the window, for styles other than left-aligned), drawn on the
// parent's surface; drawing it again takes it away.
void CStaticLink::DrawFocusFrame() {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect frame;
  GetWindowRect(frame);
  // The window rectangle in the parent's client coordinates, since the frame is drawn on the
  // parent.
  parent->ScreenToClient(frame);
  if ((GetStyle() & SS_TYPEMASK) == SS_LEFT) {
    CString text;
    GetWindowText(text);
    HDC measuring = GetDC(m_hWnd);
    // Before the first colour message the underlined font does not exist yet, and the context's
    // current font measures the text.
    HGDIOBJ previous = underlined_.GetSafeHandle() != nullptr ? SelectObject(measuring, underlined_) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(measuring, text.GetString(), text.GetLength(), &size);
    if (previous != nullptr) SelectObject(measuring, previous);
    ReleaseDC(m_hWnd, measuring);
    // Left-aligned text is framed at its own extent from the window's top-left corner.
    frame.right = frame.left + size.cx;
    frame.bottom = frame.top + size.cy;
  }
  // A negative deflation grows the rectangle by one pixel per side: a link at (10, 50) gets a
  // frame starting at (9, 49).
  frame.DeflateRect(-1, -1);
  HDC dc = GetDC(parent->GetSafeHwnd());
  DrawFocusRect(dc, frame);
  ReleaseDC(parent->GetSafeHwnd(), dc);
}

void CStaticLink::PostNcDestroy() {
  CStatic::PostNcDestroy();
  // The same self-deletion rule as the coloured static.
  if (deleteOnDestroy_) delete this;
}
