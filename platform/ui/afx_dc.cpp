// CDC and the drawing objects over the Windows calls: on a window's context every call is logged with where
// it drew, on a memory context it draws pixels.

#include <mutex>
#include <unordered_map>
#include <utility>

#include "base/winplat.h"
#include "ui/afxwin.h"
#include "ui/recording_dc.h"

namespace {

// Temporary wrappers of handles the caller does not own, one per handle until another is asked for.
template <class Object, class Handle>
class Temporaries {
 public:
  Object* get(Handle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto& slot = objects_[handle];
    if (!slot) {
      // Objects for handles that ended go when a new one is made.
      std::erase_if(objects_, [&](auto& entry) {
        if (entry.first == handle || winplat::lookup_gdi_object(entry.first)) return false;
        release(*entry.second);
        return true;
      });
      slot = std::make_unique<Object>();
      attach(*slot, handle);
    }
    return slot.get();
  }

 private:
  static void attach(CDC& dc, HDC handle) { dc.m_hDC = handle; }
  static void attach(CGdiObject& object, HGDIOBJ handle) { object.Attach(handle); }
  static void release(CDC& dc) { dc.m_hDC = nullptr; }
  static void release(CGdiObject& object) { object.Detach(); }

  std::mutex lock_;
  std::unordered_map<Handle, std::unique_ptr<Object>> objects_;
};

template <class Object>
Object* temporary_object(HGDIOBJ handle) {
  if (!handle) return nullptr;
  static Temporaries<Object, HGDIOBJ> temporaries;
  return temporaries.get(handle);
}

}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return temporary_object<CGdiObject>(handle); }

CFont* CFont::FromHandle(HFONT font) { return temporary_object<CFont>(font); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CPalette::CreateHalftonePalette(CDC* dc) { return Attach(::CreateHalftonePalette(dc ? dc->m_hDC : nullptr)); }

CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  static Temporaries<CDC, HDC> temporaries;
  return temporaries.get(dc);
}

CDC::~CDC() { DeleteDC(); }

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  DeleteDC();
  m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  owned_ = m_hDC != nullptr;
  return owned_;
}

BOOL CDC::DeleteDC() {
  if (!owned_ || !m_hDC) return FALSE;
  owned_ = false;
  return ::DeleteDC(std::exchange(m_hDC, nullptr));
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return ::DrawTextW(m_hDC, text, text.GetLength(), rect, format);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  // A page's log names the fill as it asked for it.
  winplat::ui::DrawCall call;
  call.operation = "FillSolidRect";
  call.rect = *rect;
  call.color = color;
  if (winplat::ui::record_draw(m_hDC, call)) return;
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, rect, brush);
  ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }

void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }

BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }

void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }

void CDC::Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right) {
  const int x = rect->left, y = rect->top, cx = rect->right - rect->left, cy = rect->bottom - rect->top;
  FillSolidRect(x, y, cx - 1, 1, top_left);
  FillSolidRect(x, y, 1, cy - 1, top_left);
  FillSolidRect(x + cx, y, -1, cy, bottom_right);
  FillSolidRect(x, y + cy, cx, -1, bottom_right);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{};
  ::MoveToEx(m_hDC, x, y, &previous);
  return CPoint(previous.x, previous.y);
}

BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, source_x, source_y, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y, int source_width,
                     int source_height, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, source_x, source_y, source_width,
                      source_height, rop);
}

COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hDC, points, count); }

void CDC::DPtoLP(LPSIZE size) const {
  // A size is the distance between two points.
  POINT ends[2] = {{0, 0}, {size->cx, size->cy}};
  ::DPtoLP(m_hDC, ends, 2);
  *size = SIZE{ends[1].x - ends[0].x, ends[1].y - ends[0].y};
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return temporary_object<CGdiObject>(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}
CPen* CDC::SelectObject(CPen* pen) { return temporary_object<CPen>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)); }
CBrush* CDC::SelectObject(CBrush* brush) {
  return temporary_object<CBrush>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return temporary_object<CBitmap>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL force_background) {
  HPALETTE previous = ::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(*palette) : nullptr, force_background);
  return temporary_object<CPalette>(previous);
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

CSize CDC::GetTextExtent(const CString& text) const {
  SIZE size{};
  ::GetTextExtentPoint32W(m_hDC, text, text.GetLength(), &size);
  return CSize(size.cx, size.cy);
}

struct CPaintDC::Recording {
  explicit Recording(HWND window) : dc(window) {}
  winplat::ui::RecordingDC dc;
};

CPaintDC::CPaintDC(CWnd* window) : recording_(std::make_unique<Recording>(window ? window->m_hWnd : nullptr)) {
  m_hDC = recording_->dc.handle();
}

CPaintDC::~CPaintDC() = default;
