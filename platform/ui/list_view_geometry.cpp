// Report view geometry of list views: row and column rectangles, hit tests and column widths.

#include <algorithm>
#include <numeric>

#include "gdi/wingdi.h"
#include "ui/control_views.h"
#include "ui/controls.h"

namespace winplat::ui {
namespace {

constexpr int kSmallIconWidth = 16;
// The room a cell leaves around its text, as the headings do around theirs.
constexpr int kTextPadding = 12;

bool shows_header(const Window& list) {
  return (list.style & LVS_TYPEMASK) == LVS_REPORT && !(list.style & LVS_NOCOLUMNHEADER);
}

// Tick boxes stand at the left of the first column, before its icon.
int tick_box_width(const ListViewState& state) {
  return (state.extended_style & LVS_EX_CHECKBOXES) ? kSmallIconWidth : 0;
}

bool contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The width that shows every text of a column (and its heading, when asked).
int fitting_width(const Window& list, const ListViewState& state, int column, bool with_heading) {
  int widest = with_heading ? list_text_width(list, state.columns[static_cast<std::size_t>(column)].text) : 0;
  for (const ListViewState::Item& item : state.items) {
    if (static_cast<std::size_t>(column) < item.texts.size()) {
      widest = std::max(widest, list_text_width(list, item.texts[static_cast<std::size_t>(column)]));
    }
  }
  const int icon = column == 0 ? (state.small_images ? kSmallIconWidth : 0) + tick_box_width(state) : 0;
  return widest + icon + kTextPadding;
}

}  // namespace

int list_text_width(const Window& list, std::u16string_view text) {
  const HDC dc = GetDC(list.handle);
  const HGDIOBJ previous = list.font ? SelectObject(dc, list.font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  if (previous) SelectObject(dc, previous);
  ReleaseDC(list.handle, dc);
  return size.cx;
}

int list_rows_top(const Window& list) { return shows_header(list) ? kListHeaderHeight : 0; }

int list_column_left(const ListViewState& state, int column) {
  int left = 0;
  for (int shown : state.order) {
    if (shown == column) return left;
    left += state.columns[static_cast<std::size_t>(shown)].width;
  }
  return left;
}

RECT list_row_bounds(const Window& list, int index) {
  const auto& state = const_cast<Window&>(list).state_as<ListViewState>();
  const int top = list_rows_top(list) + index * kListRowHeight;
  int right = 0;
  if ((list.style & LVS_TYPEMASK) == LVS_REPORT && !state.columns.empty()) {
    for (const auto& column : state.columns) right += column.width;
  } else {
    RECT client{};
    GetClientRect(list.handle, &client);
    right = client.right;
  }
  return RECT{0, top, right, top + kListRowHeight};
}

bool list_item_rect(const Window& list, int index, int sub_item, int code, RECT& rect) {
  const auto& state = const_cast<Window&>(list).state_as<ListViewState>();
  if (index < 0 || static_cast<std::size_t>(index) >= state.items.size()) return false;
  if (sub_item < 0 || (sub_item > 0 && static_cast<std::size_t>(sub_item) >= state.columns.size())) return false;
  const RECT row = list_row_bounds(list, index);
  if (code == LVIR_BOUNDS && sub_item == 0) {
    rect = row;
    return true;
  }
  // A cell: its column's span; column 0 holds the tick box and the icon before the label.
  const int left = state.columns.empty() ? row.left : list_column_left(state, sub_item);
  const int width = state.columns.empty() ? row.right - row.left : state.columns[static_cast<std::size_t>(sub_item)].width;
  RECT cell{left, row.top, left + width, row.bottom};
  const int tick = sub_item == 0 ? tick_box_width(state) : 0;
  const int icon = sub_item == 0 && state.small_images ? kSmallIconWidth : 0;
  switch (code) {
    case LVIR_ICON:
      cell.left = std::min(cell.right, cell.left + tick);
      cell.right = std::min(cell.right, cell.left + icon);
      break;
    case LVIR_LABEL:
      cell.left = std::min(cell.right, cell.left + tick + icon);
      break;
    case LVIR_SELECTBOUNDS:
      if (sub_item == 0 && (state.extended_style & LVS_EX_FULLROWSELECT)) cell = row;
      break;
    default:
      break;
  }
  rect = cell;
  return true;
}

int list_hit_test(const Window& list, LVHITTESTINFO& info, bool sub_items) {
  const auto& state = const_cast<Window&>(list).state_as<ListViewState>();
  info.flags = 0;
  info.iItem = -1;
  info.iSubItem = 0;
  RECT client{};
  GetClientRect(list.handle, &client);
  if (info.pt.y < list_rows_top(list)) info.flags |= LVHT_ABOVE;
  if (info.pt.y >= client.bottom) info.flags |= LVHT_BELOW;
  if (info.pt.x < 0) info.flags |= LVHT_TOLEFT;
  if (info.pt.x >= client.right) info.flags |= LVHT_TORIGHT;
  if (info.flags) return -1;
  for (std::size_t index = 0; index < state.items.size(); ++index) {
    const RECT row = list_row_bounds(list, static_cast<int>(index));
    if (info.pt.y < row.top || info.pt.y >= row.bottom) continue;
    if (info.pt.x >= row.right) break;
    int column = 0;
    for (std::size_t c = 0; c < state.columns.size(); ++c) {
      const int left = list_column_left(state, static_cast<int>(c));
      if (info.pt.x >= left && info.pt.x < left + state.columns[c].width) column = static_cast<int>(c);
    }
    RECT icon{};
    list_item_rect(list, static_cast<int>(index), 0, LVIR_ICON, icon);
    RECT label{};
    list_item_rect(list, static_cast<int>(index), 0, LVIR_LABEL, label);
    const int tick = tick_box_width(state);
    // The tick box stays inside the first column's cell, however narrow or wherever it was dragged.
    const int cell_left = state.columns.empty() ? row.left : list_column_left(state, 0);
    const int cell_right = state.columns.empty() ? row.right : cell_left + state.columns[0].width;
    const RECT tick_box{std::max(icon.left - tick, cell_left), row.top, std::min(icon.left, cell_right), row.bottom};
    // Without full-row selection only the first column's tick box, icon and label are the item.
    if (contains(tick_box, info.pt)) {
      info.flags = LVHT_ONITEMSTATEICON;
    } else if (contains(icon, info.pt)) {
      info.flags = LVHT_ONITEMICON;
    } else if (contains(label, info.pt) || (state.extended_style & LVS_EX_FULLROWSELECT) || sub_items) {
      info.flags = LVHT_ONITEMLABEL;
    } else {
      break;
    }
    info.iItem = static_cast<int>(index);
    if (sub_items) info.iSubItem = column;
    return info.iItem;
  }
  info.flags = LVHT_NOWHERE;
  return -1;
}

bool set_list_column_width(Window& list, int column, int width) {
  auto& state = list.state_as<ListViewState>();
  if (column < 0 || static_cast<std::size_t>(column) >= state.columns.size()) return false;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    width = fitting_width(list, state, column, width == LVSCW_AUTOSIZE_USEHEADER);
  }
  width = std::max(width, 0);
  if (state.header) {
    // The headings report the change to the list, which passes it on; the owner may refuse it.
    HDITEMW change{};
    change.mask = HDI_WIDTH;
    change.cxy = width;
    NMHEADERW notice{};
    notice.iItem = column;
    notice.pitem = &change;
    const auto header = find_window(state.header);
    if (header && notify_parent(*header, notice.hdr, HDN_ITEMCHANGINGW)) return false;
    state.columns[static_cast<std::size_t>(column)].width = change.cxy;
    if (header) notify_parent(*header, notice.hdr, HDN_ITEMCHANGEDW);
    return true;
  }
  state.columns[static_cast<std::size_t>(column)].width = width;
  return true;
}

}  // namespace winplat::ui
