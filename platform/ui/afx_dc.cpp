// CDC over the kit's recording contexts: every drawing call is logged with where it drew.

#include <mutex>
#include <unordered_map>

#include "base/winplat.h"
#include "ui/afxwin.h"
#include "ui/recording_dc.h"

namespace {

// A character cell of the dialog font, for text extents.
constexpr int kCharWidth = 6;
constexpr int kCharHeight = 13;

struct TemporaryContexts {
  std::mutex lock;
  std::unordered_map<HDC, std::unique_ptr<CDC>> objects;
};

TemporaryContexts& temporaries() {
  static TemporaryContexts instance;
  return instance;
}

}  // namespace

CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  TemporaryContexts& t = temporaries();
  std::lock_guard<std::mutex> guard(t.lock);
  auto& slot = t.objects[dc];
  if (!slot) {
    // Objects for contexts that ended go when a new one is made.
    std::erase_if(t.objects, [dc](const auto& entry) { return entry.first != dc && !winplat::ui::is_recording_dc(entry.first); });
    slot = std::make_unique<CDC>();
    slot->m_hDC = dc;
  }
  return slot.get();
}

void CDC::record(const char* operation, RECT rect, LPCWSTR text, int count, COLORREF color, HANDLE object) {
  winplat::ui::DrawCall call;
  call.operation = operation;
  call.rect = rect;
  if (text) call.text.assign(text, count < 0 ? winplat::wide_length(text) : static_cast<std::size_t>(count));
  call.color = color;
  call.object = object;
  winplat::ui::record_draw(m_hDC, std::move(call));
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) {
  const CSize extent = GetTextExtent(CString(text, count));
  record("TextOut", {x, y, x + extent.cx, y + extent.cy}, text, count, text_color_, nullptr);
  return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT) {
  record("DrawText", rect ? *rect : RECT{}, text, text.GetLength(), text_color_, nullptr);
  return kCharHeight;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  back_color_ = color;
  record("FillSolidRect", *rect, nullptr, 0, color, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  record("FillRect", *rect, nullptr, 0, brush ? brush->m_color : 0, brush ? brush->m_hObject : nullptr);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  record("Rectangle", {left, top, right, bottom}, nullptr, 0, selected_ ? selected_->m_color : 0, nullptr);
  return TRUE;
}

void CDC::DrawFocusRect(LPCRECT rect) { record("DrawFocusRect", *rect, nullptr, 0, 0, nullptr); }

void CDC::Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF) {
  record("Draw3dRect", *rect, nullptr, 0, top_left, nullptr);
}

CPoint CDC::MoveTo(int x, int y) {
  const CPoint previous = position_;
  position_ = CPoint(x, y);
  return previous;
}

BOOL CDC::LineTo(int x, int y) {
  record("LineTo", {position_.x, position_.y, x, y}, nullptr, 0, selected_ ? selected_->m_color : 0, nullptr);
  position_ = CPoint(x, y);
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  record("DrawIcon", {x, y, x + 32, y + 32}, nullptr, 0, 0, icon);
  return icon != nullptr;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int, int, DWORD) {
  HANDLE bitmap = source && source->selected_ ? source->selected_->m_hObject : nullptr;
  record("BitBlt", {x, y, x + width, y + height}, nullptr, 0, 0, bitmap);
  return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF color) {
  const COLORREF previous = text_color_;
  text_color_ = color;
  return previous;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  const COLORREF previous = back_color_;
  back_color_ = color;
  return previous;
}

int CDC::SetBkMode(int mode) {
  const int previous = back_mode_;
  back_mode_ = mode;
  return previous;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  CGdiObject* previous = selected_;
  selected_ = object;
  return previous;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
  CPalette* previous = palette_;
  palette_ = palette;
  record("SelectPalette", {}, nullptr, 0, 0, palette ? palette->m_hObject : nullptr);
  return previous;
}

UINT CDC::RealizePalette() {
  record("RealizePalette", {}, nullptr, 0, 0, palette_ ? palette_->m_hObject : nullptr);
  return 0;
}

CSize CDC::GetTextExtent(const CString& text) const { return CSize(text.GetLength() * kCharWidth, kCharHeight); }

BOOL CDC::CreateCompatibleDC(CDC*) { return TRUE; }

struct CPaintDC::Recording {
  explicit Recording(HWND window) : dc(window) {}
  winplat::ui::RecordingDC dc;
};

CPaintDC::CPaintDC(CWnd* window) : recording_(std::make_unique<Recording>(window ? window->m_hWnd : nullptr)) {
  m_hDC = recording_->dc.handle();
}

CPaintDC::~CPaintDC() = default;
