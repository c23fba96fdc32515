// CWnd::CenterWindow: the framework's placement of dialogs and pop-ups over what they belong to.

#include "ui/afxwin.h"
#include "ui/window_tree.h"

void CWnd::CenterWindow(CWnd* alternate) {
  const bool child = (GetStyle() & WS_CHILD) != 0;
  HWND centre_on = alternate ? alternate->m_hWnd : child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  // A hidden or minimized owner is no place to show a window over.
  if (centre_on && !child) {
    const auto style = static_cast<DWORD>(::GetWindowLongW(centre_on, GWL_STYLE));
    if (!(style & WS_VISIBLE) || (style & WS_MINIMIZE)) centre_on = nullptr;
  }
  RECT own{};
  ::GetWindowRect(m_hWnd, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // The area to stay in and the rectangle to centre on, both on the screen.
  RECT area = winplat::ui::kScreenArea;
  if (child) ::GetWindowRect(::GetParent(m_hWnd), &area);
  RECT centre = area;
  if (centre_on) ::GetWindowRect(centre_on, &centre);
  int left = (centre.left + centre.right) / 2 - width / 2;
  int top = (centre.top + centre.bottom) / 2 - height / 2;
  if (left + width > area.right) left = area.right - width;
  if (left < area.left) left = area.left;
  if (top + height > area.bottom) top = area.bottom - height;
  if (top < area.top) top = area.top;
  if (child) {
    // A child's position is in its parent's client area.
    left -= area.left;
    top -= area.top;
  }
  ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
