/*
 * Two owner-drawn buttons. CButtonEx fills its face in the focus or normal colour, adds a focus
 * rectangle when focused and a frame while hovered, writes its window text 32 pixels in, and puts
 * a 16-pixel icon at the left, greyed when disabled. CBitmapButtonEx owns up to three loaded
 * bitmaps, picks one by button state and copies it over the button. It can add a wrapped caption
 * in a Tahoma font that is made on first draw for its language and dropped by SetLanguage.
 */
#include "kit/button_ex.h"

#include "kit/font_charset.h"
#include "kit/kit_fonts.h"

namespace {

constexpr int kCaptionHeight = 11;
constexpr int kIconSize = 16;
constexpr RECT kCaptionBox = {6, 96, 88, 121};

std::u16string WindowText(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return std::u16string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

// Where the source is white the target stays; where it is black the brush paints (PSDPxax).
constexpr DWORD kBrushWhereSourceBlack = 0x00B8074A;

// A disabled button's icon: a monochrome copy of the icon (black where it is opaque) turns into grey pixels
// on the button, and its transparent part leaves the button's face as it is.
void DrawGreyedIcon(HDC dc, int x, int y, HICON icon) {
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP monochrome = CreateBitmap(kIconSize, kIconSize, 1, 1, nullptr);
  HGDIOBJ previousBitmap = SelectObject(memory, monochrome);
  // The bitmap starts white, so only the parts the icon's mask draws black are painted by the
  // brush.
  PatBlt(memory, 0, 0, kIconSize, kIconSize, WHITENESS);
  DrawIconEx(memory, 0, 0, icon, kIconSize, kIconSize, 0, nullptr, DI_MASK);
  HBRUSH grey = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
  HGDIOBJ previousBrush = SelectObject(dc, grey);
  // A monochrome source meets colour through the target's text (black bits) and background (white bits).
  const COLORREF previousText = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF previousBackground = SetBkColor(dc, RGB(255, 255, 255));
  BitBlt(dc, x, y, kIconSize, kIconSize, memory, 0, 0, kBrushWhereSourceBlack);
  // The DC's colours and brush are put back in reverse order. GDI objects are deleted only after
  // they have been selected out.
  SetBkColor(dc, previousBackground);
  SetTextColor(dc, previousText);
  SelectObject(dc, previousBrush);
  DeleteObject(grey);
  SelectObject(memory, previousBitmap);
  DeleteObject(monochrome);
  DeleteDC(memory);
}

}  // namespace

BEGIN_MESSAGE_MAP(CButtonEx, CButton)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CButtonEx::CButtonEx() { frameBrush_.CreateSolidBrush(RGB(120, 155, 184)); }

CButtonEx::~CButtonEx() = default;

void CButtonEx::DrawItem(LPDRAWITEMSTRUCT draw) {
  HDC dc = draw->hDC;
  RECT rect = draw->rcItem;
  const bool disabled = (draw->itemState & ODS_DISABLED) != 0;
  if ((draw->itemState & ODS_FOCUS) != 0) {
    CDC::FromHandle(dc)->FillSolidRect(&rect, focusedBackground_);
    DrawFocusRect(dc, &rect);
  } else {
    CDC::FromHandle(dc)->FillSolidRect(&rect, background_);
  }
  if (hovered_) {
    // The hover frame is drawn 1 pixel inside the button's edge.
    RECT frame{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    FrameRect(dc, &frame, frameBrush_);
  }
  const std::u16string text = WindowText(*this);
  // A font is selected only when one is set, and only then put back.
  HGDIOBJ previousFont = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF previousColour = SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : textColour_);
  // The text starts 32 pixels in, clear of the icon drawn from 6 to 22.
  RECT textBox{rect.left + 32, rect.top, rect.right, rect.bottom};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  SetTextColor(dc, previousColour);
  SetBkMode(dc, previousMode);
  if (previousFont != nullptr) SelectObject(dc, previousFont);
  if (icon_ == nullptr) return;
  if (disabled) {
    DrawGreyedIcon(dc, rect.left + 6, rect.top, icon_);
  } else {
    DrawIconEx(dc, rect.left + 6, rect.top, icon_, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
  }
}

void CButtonEx::SetHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  // Before the window exists, the hover flag is only stored.
  if (m_hWnd) Invalidate();
}

void CButtonEx::OnMouseMove(UINT, CPoint) {
  // Mouse movement only turns hover on, and only SetHovered(false) turns it off. Default passes
  // the message on to the button.
  SetHovered(true);
  Default();
}

CBitmapButtonEx::CBitmapButtonEx() = default;

CBitmapButtonEx::~CBitmapButtonEx() { FreeBitmaps(); }

void CBitmapButtonEx::FreeBitmaps() {
  for (HBITMAP* bitmap : {&normal_, &selected_, &focused_}) {
    // Handles are set to null after deletion, so reloading followed by destruction never deletes a
    // handle twice.
    if (*bitmap != nullptr) DeleteObject(*bitmap);
    *bitmap = nullptr;
  }
}

BOOL CBitmapButtonEx::LoadBitmaps(UINT normal, UINT selected, UINT focused) {
  FreeBitmaps();
  HINSTANCE resources = AfxGetResourceHandle();
  // An ID of 0 means that state has no bitmap. The result reports only whether the normal bitmap
  // loaded.
  const auto load = [resources](UINT id) { return id != 0 ? LoadBitmapW(resources, MAKEINTRESOURCEW(id)) : nullptr; };
  normal_ = load(normal);
  selected_ = load(selected);
  focused_ = load(focused);
  return normal_ != nullptr;
}

void CBitmapButtonEx::SizeToContent() {
  BITMAP description{};
  if (normal_ == nullptr || GetObjectW(normal_, sizeof description, &description) == 0) return;
  // The button takes the normal bitmap's size and keeps its position.
  SetWindowPos(nullptr, 0, 0, description.bmWidth, description.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButtonEx::SetLanguage(int language) {
  language_ = language;
  // Deleting the font makes the next DrawItem build one with the character set of the new
  // language.
  font_.DeleteObject();
}

void CBitmapButtonEx::DrawItem(LPDRAWITEMSTRUCT draw) {
  HDC dc = draw->hDC;
  const RECT& rect = draw->rcItem;
  HBITMAP bitmap = normal_;
  // Selected wins over focused. A state without its own bitmap falls back to the normal one.
  if ((draw->itemState & ODS_SELECTED) != 0 && selected_ != nullptr) {
    bitmap = selected_;
  } else if ((draw->itemState & ODS_FOCUS) != 0 && focused_ != nullptr) {
    bitmap = focused_;
  }
  if (bitmap != nullptr) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The bitmap is copied at the button's size, not its own; SizeToContent makes the two match.
    BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
  }
  if (caption_.empty()) return;
  if (font_.GetSafeHandle() == nullptr) {
    font_.Attach(MakeTahoma(kCaptionHeight, FW_MEDIUM, FontCharsetForLanguage(language_)));
  }
  HGDIOBJ previousFont = SelectObject(dc, font_);
  RECT box = kCaptionBox;
  RECT measured = box;
  // DT_CALCRECT measures the caption wrapped to the box width without drawing it.
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &measured, DT_CALCRECT | DT_WORDBREAK);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // One line of text sits lower in the box than two.
  if (measured.bottom - measured.top == metrics.tmHeight && box.right - box.left > 81) {
    // For example, a one-line caption moves the box from 96–121 to 106–131.
    box.top += 10;
    box.bottom += 10;
  }
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF previousColour = SetTextColor(dc, captionColour_);
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &box, DT_WORDBREAK | DT_VCENTER);
  SetTextColor(dc, previousColour);
  SetBkMode(dc, previousMode);
  SelectObject(dc, previousFont);
}
