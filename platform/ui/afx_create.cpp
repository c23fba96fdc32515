// Windows the framework creates for its objects, and the window classes it registers.

#include <cstdio>
#include <mutex>
#include <set>

#include "base/winplat.h"
#include "ui/afxwin.h"
#include "ui/dialog_builder.h"

namespace {

void attach_created(HWND window, void* context) { static_cast<CWnd*>(context)->SubclassWindow(window); }

}  // namespace

BOOL CWnd::CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU id_or_menu, LPVOID param) {
  if (m_hWnd) return FALSE;
  // The object takes the window before WM_NCCREATE and WM_CREATE reach it.
  winplat::ui::set_creation_hook(attach_created, this);
  const HWND window = ::CreateWindowExW(ex_style, class_name, window_name, style, x, y, width, height, parent,
                                        id_or_menu, AfxGetInstanceHandle(), param);
  winplat::ui::set_creation_hook(nullptr, nullptr);
  return window != nullptr;
}

BOOL CWnd::Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
  return CreateEx(0, class_name, window_name, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), param);
}

LPCWSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex lock;
  static std::set<std::u16string> names;
  char name[96];
  std::snprintf(name, sizeof name, "Afx:%x:%llx:%llx:%llx", class_style,
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(cursor)),
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(background)),
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(icon)));
  std::lock_guard<std::mutex> guard(lock);
  const auto [entry, added] = names.insert(winplat::from_utf8(name));
  if (added) {
    WNDCLASSW window_class{};
    window_class.style = class_style;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hCursor = cursor;
    window_class.hbrBackground = background;
    window_class.hIcon = icon;
    window_class.lpszClassName = entry->c_str();
    RegisterClassW(&window_class);
  }
  return entry->c_str();
}
