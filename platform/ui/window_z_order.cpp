// The z-order of windows: siblings lie in their parent's child list top first (the order Tab walks and
// GW_HWNDNEXT follows), so SetWindowPos restacks them there; the windows that are no child have an order of
// their own in the window table. Hit tests look at the topmost window first.

#include <algorithm>

#include "base/winplat.h"
#include "ui/window_tree.h"

using namespace winplat::ui;

namespace {

bool contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool any_window(const Window&) { return true; }

// What a mouse meets: visible and enabled, and not a static or group box, which let the mouse through to their
// parent as their hit test answers HTTRANSPARENT (a static with SS_NOTIFY takes it).
bool meets_mouse(const Window& window) {
  const bool transparent = (window.kind == Kind::static_text && !(window.style & SS_NOTIFY)) ||
                           (window.kind == Kind::button && (window.style & BS_TYPEMASK) == BS_GROUPBOX);
  return window.visible() && window.enabled() && !transparent;
}

POINT offset(POINT point, const RECT& rect) { return POINT{point.x - rect.left, point.y - rect.top}; }

// The first of a parent's children, in z-order, whose rectangle holds a point of the parent's client area and
// that `accepts`; null for none.
std::shared_ptr<Window> child_at(const Window& parent, POINT point, bool (*accepts)(const Window&)) {
  const std::vector<HWND> children = parent.children;
  for (HWND handle : children) {
    auto child = find_window(handle);
    if (child && contains(child->rect, point) && accepts(*child)) return child;
  }
  return nullptr;
}

}  // namespace

namespace winplat::ui {

bool restack(Window& window, HWND insert_after) {
  if (!window.child()) return restack_top_level(window.handle, insert_after);
  const auto parent = find_window(window.parent);
  if (!parent) return false;
  std::vector<HWND>& siblings = parent->children;
  const bool after_sibling = insert_after != HWND_TOP && insert_after != HWND_BOTTOM &&
                             insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST;
  if (after_sibling && std::find(siblings.begin(), siblings.end(), insert_after) == siblings.end()) return false;
  if (insert_after == window.handle) return true;
  std::erase(siblings, window.handle);
  // Children have no topmost band: HWND_TOPMOST and HWND_NOTOPMOST put them on top.
  if (insert_after == HWND_BOTTOM)
    siblings.push_back(window.handle);
  else if (after_sibling)
    siblings.insert(std::find(siblings.begin(), siblings.end(), insert_after) + 1, window.handle);
  else
    siblings.insert(siblings.begin(), window.handle);
  return true;
}

std::shared_ptr<Window> mouse_target(std::shared_ptr<Window> window, POINT client_point) {
  while (const auto child = child_at(*window, client_point, meets_mouse)) {
    client_point = offset(client_point, child->rect);
    window = child;
  }
  return window;
}

}  // namespace winplat::ui

// Hidden and disabled children count too, as Windows has it.
HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  const auto parent = window_or_error(hWndParent);
  if (!parent) return nullptr;
  const RECT& rect = parent->rect;
  if (!contains(RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, Point)) return nullptr;
  const auto child = child_at(*parent, Point, any_window);
  return child ? child->handle : hWndParent;
}

HWND WINAPI WindowFromPoint(POINT Point) {
  for (HWND handle : top_level_order()) {
    auto window = find_window(handle);
    if (window && meets_mouse(*window) && contains(window->rect, Point))
      return mouse_target(window, offset(Point, window->rect))->handle;
  }
  return nullptr;
}
