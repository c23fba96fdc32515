// Tab controls: items with titles, images and values, and the current tab.

#include <algorithm>

#include "ui/commctrl.h"
#include "ui/control_state.h"
#include "ui/controls.h"

namespace winplat::ui {
namespace {

void apply_item(TabItem& item, const TCITEMW& from) {
  if (from.mask & TCIF_TEXT) item.text = from.pszText ? from.pszText : u"";
  if (from.mask & TCIF_IMAGE) item.image = from.iImage;
  if (from.mask & TCIF_PARAM) item.param = from.lParam;
}

void read_item(const TabItem& item, TCITEMW& to) {
  if ((to.mask & TCIF_TEXT) && to.pszText && to.cchTextMax > 0) {
    const auto count = std::min<std::size_t>(item.text.size(), static_cast<std::size_t>(to.cchTextMax - 1));
    std::copy_n(item.text.begin(), count, to.pszText);
    to.pszText[count] = u'\0';
  }
  if (to.mask & TCIF_IMAGE) to.iImage = item.image;
  if (to.mask & TCIF_PARAM) to.lParam = item.param;
}

}  // namespace

LRESULT CALLBACK tab_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<TabState>();
  const auto index = static_cast<int>(wparam);
  const bool valid = index >= 0 && index < static_cast<int>(state.items.size());
  switch (message) {
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case TCM_INSERTITEMW: {
      if (index < 0 || !lparam) return -1;
      const int at = std::min(index, static_cast<int>(state.items.size()));
      TabItem item;
      apply_item(item, *reinterpret_cast<const TCITEMW*>(lparam));
      state.items.insert(state.items.begin() + at, item);
      if (state.current < 0) state.current = 0;
      else if (state.current >= at) ++state.current;
      return at;
    }
    case TCM_SETITEMW:
      if (!valid || !lparam) return FALSE;
      apply_item(state.items[index], *reinterpret_cast<const TCITEMW*>(lparam));
      return TRUE;
    case TCM_GETITEMW:
      if (!valid || !lparam) return FALSE;
      read_item(state.items[index], *reinterpret_cast<TCITEMW*>(lparam));
      return TRUE;
    case TCM_DELETEITEM:
      if (!valid) return FALSE;
      state.items.erase(state.items.begin() + index);
      if (state.current >= static_cast<int>(state.items.size())) state.current = static_cast<int>(state.items.size()) - 1;
      return TRUE;
    case TCM_DELETEALLITEMS:
      state.items.clear();
      state.current = -1;
      return TRUE;
    case TCM_GETCURSEL:
      return state.current;
    case TCM_SETCURSEL: {
      if (!valid) return -1;
      const int previous = state.current;
      state.current = index;
      return previous;
    }
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

}  // namespace winplat::ui
