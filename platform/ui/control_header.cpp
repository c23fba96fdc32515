// The headings of a report list view: a child window of the list that answers from the list's columns and
// reports the user's drags and double clicks to the list, which passes them on to its parent.

#include <algorithm>

#include "ui/control_views.h"
#include "ui/list_view_actions.h"

namespace winplat::ui {
namespace {

// The list that owns a header window.
std::shared_ptr<Window> list_of(HWND header) {
  const auto window = find_window(header);
  const auto list = window ? find_window(window->parent) : nullptr;
  // Only a parent of kind list_view counts. Anything else gives null, and header_proc then falls
  // back to default handling.
  return list && list->kind == Kind::list_view ? list : nullptr;
}

// The headings keep no column data of their own; every answer is read from the owning list's
// ListViewState.
LRESULT CALLBACK header_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto list = list_of(handle);
  if (!list) return DefWindowProcW(handle, message, wparam, lparam);
  const auto& state = list->state_as<ListViewState>();
  // wparam is unsigned, so a negative index cast to WPARAM becomes huge and fails this test.
  const bool known = wparam < state.columns.size();
  switch (message) {
    case HDM_GETITEMCOUNT:
      return static_cast<LRESULT>(state.columns.size());
    case HDM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lparam);
      if (!rect || !known) return FALSE;
      // The heading spans its column's width from the left edge that list_column_left gives.
      // Example: left 100 and width 80 give {100, 0, 180, kListHeaderHeight}.
      const int left = list_column_left(state, static_cast<int>(wparam));
      *rect = RECT{left, 0, left + state.columns[wparam].width, kListHeaderHeight};
      return TRUE;
    }
    case HDM_GETITEMW: {
      auto* item = reinterpret_cast<HDITEMW*>(lparam);
      if (!item || !known) return FALSE;
      if (item->mask & HDI_WIDTH) item->cxy = state.columns[wparam].width;
      if (item->mask & HDI_FORMAT) item->fmt = state.columns[wparam].format;
      // The display position is where the column number sits in order. Example: with order
      // {2,0,1}, column 0 gets iOrder 1. A column missing from order would get order.size().
      if (item->mask & HDI_ORDER) {
        item->iOrder = static_cast<int>(std::find(state.order.begin(), state.order.end(), static_cast<int>(wparam)) -
                                        state.order.begin());
      }
      return TRUE;
    }
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lparam);
      // wparam is the caller's array length in ints. An array shorter than order is refused, and
      // exactly order.size() entries are written.
      if (!out || wparam < state.order.size()) return FALSE;
      std::copy(state.order.begin(), state.order.end(), out);
      return TRUE;
    }
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

// A heading's notification with its item record, as the headings send it to the list.
LRESULT tell_list(Window& header, UINT code, int column, HDITEMW* item) {
  NMHEADERW notice{};
  notice.iItem = column;
  notice.pitem = item;
  // The notice goes to the header's parent, the list, whose WM_NOTIFY handler passes it to
  // list_header_notified. The returned answer is the list owner's, and a nonzero answer to a BEGIN
  // notice cancels the drag in the functions below.
  return notify_parent(header, notice.hdr, code);
}

// The list and its headings for a user's action; null when the list shows none or has no such column.
std::shared_ptr<Window> header_for(HWND list_handle, int column, std::shared_ptr<Window>& list) {
  // list is assigned before any check, so callers may use it once a non-null header comes back.
  list = find_window(list_handle);
  if (!list || list->kind != Kind::list_view) return nullptr;
  const auto& state = list->state_as<ListViewState>();
  if (column < 0 || static_cast<std::size_t>(column) >= state.columns.size()) return nullptr;
  return find_window(state.header);
}

}  // namespace

// The headings span the list's client width at kListHeaderHeight. The list's WM_CREATE stores the
// returned handle in ListViewState::header, which header_proc does not need, since it finds the
// list through parent.
HWND create_list_header(Window& list) {
  auto header = std::make_shared<Window>();
  header->class_name = WC_HEADERW;
  header->parent = list.handle;
  header->style = WS_CHILD | WS_VISIBLE;
  RECT client{};
  GetClientRect(list.handle, &client);
  header->rect = RECT{0, 0, client.right, kListHeaderHeight};
  header->instance = list.instance;
  header->proc = header_proc;
  const HWND handle = insert_window(header);
  list.children.push_back(handle);
  return handle;
}

LRESULT list_header_notified(Window& list, NMHDR& notice) {
  // The owner sees the header's own idFrom.
  const LRESULT answer = SendMessageW(list.parent, WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
  // Auto-sizing follows whatever the owner answered.
  if (notice.code == HDN_DIVIDERDBLCLICKW) {
    set_list_column_width(list, reinterpret_cast<NMHEADERW&>(notice).iItem, LVSCW_AUTOSIZE);
  }
  return answer;
}

// Sends HDN_BEGINTRACKW, where a nonzero answer cancels and leaves the width alone, then
// HDN_TRACKW with the new width, stores it, and sends HDN_ENDTRACKW. A negative width becomes 0,
// so dragging to -20 tracks 0.
bool drag_header_divider(HWND list_handle, int column, int new_width) {
  std::shared_ptr<Window> list;
  const auto header = header_for(list_handle, column, list);
  if (!header) return false;
  auto& state = list->state_as<ListViewState>();
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = state.columns[static_cast<std::size_t>(column)].width;
  if (tell_list(*header, HDN_BEGINTRACKW, column, &item)) return false;
  // The columns follow the divider while it moves.
  item.cxy = std::max(new_width, 0);
  tell_list(*header, HDN_TRACKW, column, &item);
  set_list_column_width(*list, column, item.cxy);
  // Re-read from the column, so HDN_ENDTRACKW carries the width the list stored and not the
  // requested one.
  item.cxy = state.columns[static_cast<std::size_t>(column)].width;
  tell_list(*header, HDN_ENDTRACKW, column, &item);
  return true;
}

bool drag_header_item(HWND list_handle, int column, int to_position) {
  std::shared_ptr<Window> list;
  const auto header = header_for(list_handle, column, list);
  if (!header) return false;
  auto& state = list->state_as<ListViewState>();
  // Reordering needs LVS_EX_HEADERDRAGDROP, and the target must be an existing display position.
  if (!(state.extended_style & LVS_EX_HEADERDRAGDROP)) return false;
  if (to_position < 0 || static_cast<std::size_t>(to_position) >= state.order.size()) return false;
  HDITEMW item{};
  item.mask = HDI_ORDER;
  // HDN_BEGINDRAG reports the column's current display position, and HDN_ENDDRAG reports the
  // target. A nonzero answer to either leaves the order unchanged.
  item.iOrder = static_cast<int>(std::find(state.order.begin(), state.order.end(), column) - state.order.begin());
  if (tell_list(*header, HDN_BEGINDRAG, column, &item)) return false;
  item.iOrder = to_position;
  if (tell_list(*header, HDN_ENDDRAG, column, &item)) return false;
  // Removing the column and inserting it again moves it. Example: order {0,1,2} with column 0
  // moved to 2 becomes {1,2} and then {1,2,0}.
  std::erase(state.order, column);
  state.order.insert(state.order.begin() + to_position, column);
  return true;
}

void double_click_header_divider(HWND list_handle, int column) {
  std::shared_ptr<Window> list;
  if (const auto header = header_for(list_handle, column, list)) {
    HDITEMW item{};
    // The resize itself happens in list_header_notified when this notice passes through the list.
    tell_list(*header, HDN_DIVIDERDBLCLICKW, column, &item);
  }
}

}  // namespace winplat::ui
