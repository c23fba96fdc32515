// List views: columns, items with sub-item texts, images, values and state; selection with its
// notifications, sorting through the caller's comparison, extended styles, colours, rectangles and hit tests.

#include <algorithm>
#include <numeric>

#include "ui/control_views.h"
#include "ui/controls.h"

namespace winplat::ui {
namespace {

using Item = ListViewState::Item;

// An index of -1 cast to WPARAM is huge, so it fails like any other out-of-range index.
bool valid(const ListViewState& state, WPARAM index) { return static_cast<std::size_t>(index) < state.items.size(); }

void copy_out(std::u16string_view text, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  // Writes at most capacity-1 units and always terminates the string. Example: "report" with
  // capacity 4 gives "rep". A null buffer or a capacity of 0 or less writes nothing.
  const auto count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = u'\0';
}

// A row of a list with tick boxes shows an unticked box until it is ticked.
void give_unticked_box(Item& item) {
  // Sets state image 1 only when the row has no state image yet, so a row that is already ticked
  // keeps its tick.
  if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
}

void set_text(Item& item, int sub_item, LPCWSTR text) {
  if (sub_item < 0) return;
  // Grows texts to reach the sub-item, filling the gap with empty strings. Example: a row with one
  // text set at sub-item 3 gets four texts, with 1 and 2 empty.
  if (item.texts.size() <= static_cast<std::size_t>(sub_item)) item.texts.resize(static_cast<std::size_t>(sub_item) + 1);
  item.texts[static_cast<std::size_t>(sub_item)] = text ? text : u"";
}

std::u16string text_of(const Item& item, int sub_item) {
  // A sub-item that was never set reads as an empty string.
  return sub_item >= 0 && static_cast<std::size_t>(sub_item) < item.texts.size() ? item.texts[static_cast<std::size_t>(sub_item)]
                                                                                  : std::u16string();
}

LRESULT notify_change(Window& list, UINT code, int index, UINT new_state, UINT old_state) {
  const auto& state = list.state_as<ListViewState>();
  NMLISTVIEW notice{};
  notice.iItem = index;
  notice.uNewState = new_state;
  notice.uOldState = old_state;
  notice.uChanged = LVIF_STATE;
  // index must be valid, because the row's item data is read for the notice.
  notice.lParam = state.items[static_cast<std::size_t>(index)].param;
  return notify_parent(list, notice.hdr, code);
}

// Only the fields named in mask are taken, and the state is limited to stateMask. iItem is
// clamped, so -5 inserts first and any value past the end appends. Returns the index where the row
// landed.
LRESULT insert_item(Window& list, const LVITEMW& request) {
  auto& state = list.state_as<ListViewState>();
  Item item;
  if (request.mask & LVIF_TEXT) set_text(item, 0, request.pszText);
  if (request.mask & LVIF_IMAGE) item.image = request.iImage;
  if (request.mask & LVIF_PARAM) item.param = request.lParam;
  if (request.mask & LVIF_STATE) item.state = request.state & request.stateMask;
  if (state.extended_style & LVS_EX_CHECKBOXES) give_unticked_box(item);
  auto at = state.items.begin() + std::clamp<std::ptrdiff_t>(request.iItem, 0, static_cast<std::ptrdiff_t>(state.items.size()));
  // A sorting style overrides iItem. Ascending, the row goes before the first row whose text
  // compares greater, so equal texts keep insertion order. Example: rows "a","c","c","d" and new
  // "c" gives index 3. Texts compare by plain code units.
  if (list.style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    const bool ascending = (list.style & LVS_SORTASCENDING) != 0;
    at = std::find_if(state.items.begin(), state.items.end(), [&](const Item& other) {
      return ascending ? text_of(other, 0) > text_of(item, 0) : text_of(other, 0) < text_of(item, 0);
    });
  }
  const auto index = static_cast<LRESULT>(at - state.items.begin());
  state.items.insert(at, std::move(item));
  return index;
}

LRESULT next_item(const ListViewState& state, int start, UINT flags) {
  // Searching starts after start, and any negative start begins at row 0. Only LVNI_SELECTED and
  // LVNI_FOCUSED are examined; together both must hold, and with neither the next row matches.
  // Returns -1 when nothing matches.
  for (std::size_t i = start < 0 ? 0 : static_cast<std::size_t>(start) + 1; i < state.items.size(); ++i) {
    const UINT item_state = state.items[i].state;
    if ((flags & LVNI_SELECTED) && !(item_state & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(item_state & LVIS_FOCUSED)) continue;
    return static_cast<LRESULT>(i);
  }
  return -1;
}

}  // namespace

bool set_list_item_state(Window& list, int index, UINT new_bits, UINT mask) {
  auto& state = list.state_as<ListViewState>();
  if (index < 0 || static_cast<std::size_t>(index) >= state.items.size()) return false;
  const UINT old_state = state.items[static_cast<std::size_t>(index)].state;
  // Bits outside mask keep their old value. Example: old FOCUSED|SELECTED, mask SELECTED and new
  // bits 0 give FOCUSED. An unchanged state returns true without any notification.
  const UINT changed = (old_state & ~mask) | (new_bits & mask);
  if (changed == old_state) return true;
  // A nonzero answer to LVN_ITEMCHANGING vetoes the change.
  if (notify_change(list, LVN_ITEMCHANGING, index, changed, old_state)) return false;
  // A single-selection list lets go of its other selected item first.
  if ((list.style & LVS_SINGLESEL) && (changed & LVIS_SELECTED)) {
    for (std::size_t i = 0; i < state.items.size(); ++i) {
      if (static_cast<int>(i) != index && (state.items[i].state & LVIS_SELECTED)) {
        // Each other row is cleared through this same function, so it gets its own notifications
        // before this row's state is stored.
        set_list_item_state(list, static_cast<int>(i), 0, LVIS_SELECTED);
      }
    }
  }
  // The owner may have removed rows while it heard of the change.
  if (static_cast<std::size_t>(index) >= state.items.size()) return false;
  state.items[static_cast<std::size_t>(index)].state = changed;
  // The answer to LVN_ITEMCHANGED is not used.
  notify_change(list, LVN_ITEMCHANGED, index, changed, old_state);
  return true;
}

LRESULT CALLBACK list_view_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<ListViewState>();
  switch (message) {
    case LVM_INSERTCOLUMNW: {
      const auto* column = reinterpret_cast<const LVCOLUMNW*>(lparam);
      if (!column) return -1;
      ListViewState::Column made;
      if ((column->mask & LVCF_TEXT) && column->pszText) made.text = column->pszText;
      if (column->mask & LVCF_WIDTH) made.width = column->cx;
      if (column->mask & LVCF_FMT) made.format = column->fmt;
      // Positions past the end append. Every displayed index at or above the new one moves up,
      // then the new column takes display position at. Example: order {1,0} with a column inserted
      // at 1 becomes {2,0} and then {2,1,0}.
      const auto at = std::min<std::size_t>(wparam, state.columns.size());
      state.columns.insert(state.columns.begin() + static_cast<std::ptrdiff_t>(at), made);
      // A new column shows where it was inserted; the others keep their display order.
      for (int& shown : state.order) shown += shown >= static_cast<int>(at) ? 1 : 0;
      state.order.insert(state.order.begin() + static_cast<std::ptrdiff_t>(std::min(at, state.order.size())),
                         static_cast<int>(at));
      return static_cast<LRESULT>(at);
    }
    case LVM_DELETECOLUMN: {
      if (wparam >= state.columns.size()) return FALSE;
      const int gone = static_cast<int>(wparam);
      state.columns.erase(state.columns.begin() + gone);
      // Removes the column from the display order and renumbers the higher ones. Example: order
      // {2,0,1} after deleting 0 becomes {2,1} and then {1,0}.
      std::erase(state.order, gone);
      for (int& shown : state.order) shown -= shown > gone ? 1 : 0;
      return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lparam);
      // As with the headings, wparam is the caller's array length.
      if (!out || wparam < state.order.size()) return FALSE;
      std::copy(state.order.begin(), state.order.end(), out);
      return TRUE;
    }
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
      auto* column = reinterpret_cast<LVCOLUMNW*>(lparam);
      if (!column || wparam >= state.columns.size()) return FALSE;
      auto& stored = state.columns[wparam];
      if (message == LVM_SETCOLUMNW) {
        // Setting text with a null pszText leaves the stored text unchanged.
        if ((column->mask & LVCF_TEXT) && column->pszText) stored.text = column->pszText;
        if (column->mask & LVCF_WIDTH) stored.width = column->cx;
        if (column->mask & LVCF_FMT) stored.format = column->fmt;
      } else {
        if (column->mask & LVCF_TEXT) copy_out(stored.text, column->pszText, column->cchTextMax);
        if (column->mask & LVCF_WIDTH) column->cx = stored.width;
        if (column->mask & LVCF_FMT) column->fmt = stored.format;
      }
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      // An unknown column reads as width 0.
      return wparam < state.columns.size() ? state.columns[wparam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      // The low word is read as a signed SHORT, so the negative LVSCW_ sizes survive.
      return set_list_column_width(*window, static_cast<int>(wparam), static_cast<SHORT>(LOWORD(lparam)));
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      // The caller's rectangle carries the sub-item in top and the part wanted in left.
      auto* rect = reinterpret_cast<RECT*>(lparam);
      if (!rect) return FALSE;
      // LVM_GETITEMRECT ignores top and always measures sub-item 0.
      const int sub_item = message == LVM_GETSUBITEMRECT ? rect->top : 0;
      return list_item_rect(*window, static_cast<int>(wparam), sub_item, rect->left, *rect);
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lparam);
      return info ? list_hit_test(*window, *info, message == LVM_SUBITEMHITTEST) : -1;
    }
    case LVM_GETHOTITEM:
      return state.hot_item;
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(state.header);
    case LVM_GETTOPINDEX:
      // Always answers 0, the first row.
      return 0;
    case LVM_GETCOUNTPERPAGE: {
      RECT client{};
      GetClientRect(handle, &client);
      // Integer division leaves a partly shown last row uncounted, and a client area above the
      // rows' top gives 0 instead of a negative count.
      return std::max<LONG>(0, (client.bottom - list_rows_top(*window)) / kListRowHeight);
    }
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
      (message == LVM_SETBKCOLOR ? state.back_colour
       : message == LVM_SETTEXTCOLOR ? state.text_colour
                                     : state.text_back_colour) = static_cast<COLORREF>(lparam);
      return TRUE;
    case LVM_GETBKCOLOR:
      return state.back_colour;
    case LVM_GETTEXTCOLOR:
      return state.text_colour;
    case LVM_GETTEXTBKCOLOR:
      return state.text_back_colour;
    case LVM_GETIMAGELIST:
      // Any image-list type other than LVSIL_SMALL reads the normal list.
      return reinterpret_cast<LRESULT>(wparam == LVSIL_SMALL ? state.small_images : state.images);
    case LVM_INSERTITEMW:
      return lparam ? insert_item(*window, *reinterpret_cast<const LVITEMW*>(lparam)) : -1;
    case LVM_SETITEMTEXTW:
    case LVM_GETITEMTEXTW: {
      auto* record = reinterpret_cast<LVITEMW*>(lparam);
      // Setting fails with FALSE and getting reports 0 characters.
      if (!record || !valid(state, wparam)) return message == LVM_SETITEMTEXTW ? FALSE : 0;
      Item& item = state.items[wparam];
      if (message == LVM_SETITEMTEXTW) {
        set_text(item, record->iSubItem, record->pszText);
        return TRUE;
      }
      const std::u16string text = text_of(item, record->iSubItem);
      copy_out(text, record->pszText, record->cchTextMax);
      // Returns the characters copied, which is the text length limited to cchTextMax-1. Example:
      // 10 characters with cchTextMax 4 returns 3.
      return static_cast<LRESULT>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(record->cchTextMax - 1, 0))));
    }
    case LVM_GETITEMW:
    case LVM_SETITEMW: {
      auto* record = reinterpret_cast<LVITEMW*>(lparam);
      // These two messages take the row from iItem and ignore wparam.
      if (!record || !valid(state, static_cast<WPARAM>(record->iItem))) return FALSE;
      Item& item = state.items[static_cast<std::size_t>(record->iItem)];
      if (message == LVM_SETITEMW) {
        if (record->mask & LVIF_TEXT) set_text(item, record->iSubItem, record->pszText);
        if (record->mask & LVIF_IMAGE) item.image = record->iImage;
        if (record->mask & LVIF_PARAM) item.param = record->lParam;
        // The state goes through set_list_item_state, so notifications, the single-selection rule
        // and a veto all apply. The message still returns TRUE when the change is vetoed.
        if (record->mask & LVIF_STATE) set_list_item_state(*window, record->iItem, record->state, record->stateMask);
      } else {
        if (record->mask & LVIF_TEXT) copy_out(text_of(item, record->iSubItem), record->pszText, record->cchTextMax);
        if (record->mask & LVIF_IMAGE) record->iImage = item.image;
        if (record->mask & LVIF_PARAM) record->lParam = item.param;
        // Only the bits in stateMask are reported.
        if (record->mask & LVIF_STATE) record->state = item.state & record->stateMask;
      }
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      const auto* record = reinterpret_cast<const LVITEMW*>(lparam);
      if (!record) return FALSE;
      if (static_cast<int>(wparam) == -1) {
        // Every row is asked separately, and a veto on one row does not stop the rest. The size is
        // re-read each pass, because owners may remove rows during the notifications.
        for (std::size_t i = 0; i < state.items.size(); ++i) {
          set_list_item_state(*window, static_cast<int>(i), record->state, record->stateMask);
        }
        return TRUE;
      }
      return set_list_item_state(*window, static_cast<int>(wparam), record->state, record->stateMask);
    }
    case LVM_GETITEMSTATE:
      // lparam is the mask of bits wanted.
      return valid(state, wparam) ? static_cast<LRESULT>(state.items[wparam].state & static_cast<UINT>(lparam)) : 0;
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state.items.begin(), state.items.end(),
                           [](const Item& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM:
      // wparam is read as an int, so a start of -1 searches from the first row.
      return next_item(state, static_cast<int>(wparam), static_cast<UINT>(lparam));
    case LVM_DELETEITEM:
      if (!valid(state, wparam)) return FALSE;
      state.items.erase(state.items.begin() + static_cast<std::ptrdiff_t>(wparam));
      return TRUE;
    case LVM_DELETEALLITEMS:
      state.items.clear();
      return TRUE;
    case LVM_SORTITEMS: {
      const auto compare = reinterpret_cast<PFNLVCOMPARE>(lparam);
      if (!compare) return FALSE;
      // The comparison may read the list's rows (an owner's comparison finds the rows by their item data), so
      // the rows stay where they are while their order is worked out, and move once at the end.
      std::vector<LPARAM> params;
      for (const Item& item : state.items) params.push_back(item.param);
      std::vector<std::size_t> order(params.size());
      std::iota(order.begin(), order.end(), std::size_t{0});
      // stable_sort keeps rows that compare equal in their old order. The comparison gets both
      // rows' item data and wparam. Example: data {30,10,20} compared ascending gives order
      // {1,2,0}.
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return compare(params[a], params[b], static_cast<LPARAM>(wparam)) < 0;
      });
      if (state.items.size() != order.size()) return FALSE;  // the comparison changed the rows
      std::vector<Item> sorted;
      sorted.reserve(order.size());
      for (std::size_t index : order) sorted.push_back(std::move(state.items[index]));
      state.items = std::move(sorted);
      return TRUE;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD previous = state.extended_style;
      // A zero mask means every bit, so lparam replaces the whole extended style. Example: mask
      // LVS_EX_CHECKBOXES with lparam 0 clears only that bit.
      const DWORD mask = wparam ? static_cast<DWORD>(wparam) : 0xFFFFFFFFu;
      state.extended_style = (previous & ~mask) | (static_cast<DWORD>(lparam) & mask);
      // Rows get boxes only when tick boxes turn on. Turning them off leaves the rows' state bits
      // as they are.
      if ((state.extended_style & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES)) {
        for (Item& item : state.items) give_unticked_box(item);
      }
      return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return state.extended_style;
    case LVM_SETIMAGELIST: {
      HIMAGELIST& slot = wparam == LVSIL_SMALL ? state.small_images : state.images;
      const HIMAGELIST previous = slot;
      slot = reinterpret_cast<HIMAGELIST>(lparam);
      // The replaced list is handed back, and this code does not destroy it.
      return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_ENSUREVISIBLE:
      // Only checks that the row exists.
      return valid(state, wparam);
    case WM_CREATE:
      // Headings exist only in report view without LVS_NOCOLUMNHEADER. WM_SIZE, WM_NOTIFY and
      // LVM_GETHEADER all test state.header for that reason.
      if ((window->style & LVS_TYPEMASK) == LVS_REPORT && !(window->style & LVS_NOCOLUMNHEADER)) {
        state.header = create_list_header(*window);
      }
      return 0;
    case WM_SIZE:
      // The headings span the list's width.
      if (state.header) MoveWindow(state.header, 0, 0, LOWORD(lparam), kListHeaderHeight, FALSE);
      return 0;
    case WM_NOTIFY: {
      auto* notice = reinterpret_cast<NMHDR*>(lparam);
      // Only notices from the list's own headings are forwarded to the owner this way.
      if (notice && state.header && notice->hwndFrom == state.header) return list_header_notified(*window, *notice);
      return DefWindowProcW(handle, message, wparam, lparam);
    }
    case WM_LBUTTONDOWN:
      // The coordinates are read as signed SHORTs, so points left of or above the client area stay
      // negative.
      list_mouse_pressed(*window, POINT{static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))});
      return 0;
    case WM_KEYDOWN:
      // The space bar turns the focused row's tick over.
      if (wparam == VK_SPACE) toggle_list_tick(*window, next_item(state, -1, LVNI_FOCUSED));
      return 0;
    case WM_MOUSEMOVE:
      list_mouse_moved(*window, POINT{static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))});
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR header{};
      notify_parent(*window, header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      paint_list_view(*window);
      return 0;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

}  // namespace winplat::ui
