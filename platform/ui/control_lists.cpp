// List boxes and combo boxes: items with data, sorting, searching, the current selection, the drop-down
// state and the combo box's edit field. Selecting from the program notifies nothing, as on Windows.

#include <algorithm>

#include "base/locale.h"
#include "base/winplat.h"
#include "ui/control_state.h"
#include "ui/controls.h"

namespace winplat::ui {
namespace {

bool is_combo(const Window& window) { return window.kind == Kind::combo_box; }

// The kind picks between the combo and list box constants for the same flag.
bool sorted(const Window& window) { return (window.style & (is_combo(window) ? CBS_SORT : LBS_SORT)) != 0; }

bool owner_drawn(const Window& window) {
  return is_combo(window) ? (window.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0
                          : (window.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// Both texts pass through fold_case before a code-unit comparison. Callers use only the sign of
// the result, or whether it is zero.
int compare_texts(std::u16string_view a, std::u16string_view b) {
  const std::u16string fa = fold_case(a);
  const std::u16string fb = fold_case(b);
  return fa.compare(fb);
}

// Asks the owner how an item's value compares with an item of the list, as a sorted owner-drawn list
// without strings does: below 0 when `data` goes before the item at `index`.
int compare_with_owner(const Window& window, const ListState& state, ULONG_PTR data, int index) {
  COMPAREITEMSTRUCT compare{};
  compare.CtlType = is_combo(window) ? ODT_COMBOBOX : ODT_LISTBOX;
  compare.CtlID = static_cast<UINT>(window.id);
  compare.hwndItem = window.handle;
  // itemID1 of -1 marks the first value as one not yet in the list; the owner's WM_COMPAREITEM
  // answer is the result.
  compare.itemID1 = static_cast<UINT>(-1);
  compare.itemData1 = data;
  compare.itemID2 = static_cast<UINT>(index);
  compare.itemData2 = state.items[static_cast<std::size_t>(index)].data;
  compare.dwLocaleId = GetUserDefaultLCID();
  return static_cast<int>(SendMessageW(window.parent, WM_COMPAREITEM, static_cast<WPARAM>(window.id),
                                       reinterpret_cast<LPARAM>(&compare)));
}

// Where a sorted list takes a new item: after every item that does not follow it.
std::size_t sorted_position(const Window& window, const ListState& state, const ListItem& item) {
  std::size_t low = 0;
  std::size_t high = state.items.size();
  // Binary search for the first item that orders after the new one, so equal items stay ahead of
  // it. Example: "a","b","b","c" with new "b" has middle 2 equal, so low becomes 3; middle 3 "c"
  // orders after, so high becomes 3; the result is 3.
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = list_has_strings(window) ? compare_texts(item.text, state.items[middle].text)
                                               : compare_with_owner(window, state, item.data, static_cast<int>(middle));
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The item an add or insert message describes: a string, or the caller's value when the owner draws
// the items without strings.
ListItem new_item(const Window& window, LPARAM lparam) {
  ListItem item;
  if (list_has_strings(window)) {
    item.text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"";
  } else {
    // Without strings, lparam is kept as the item's data and the text stays empty.
    item.data = static_cast<ULONG_PTR>(lparam);
  }
  return item;
}

LRESULT add_item(Window& window, ListState& state, LPARAM lparam) {
  ListItem item = new_item(window, lparam);
  auto at = state.items.end();
  if (sorted(window)) at = state.items.begin() + static_cast<std::ptrdiff_t>(sorted_position(window, state, item));
  const auto index = static_cast<int>(at - state.items.begin());
  state.items.insert(at, std::move(item));
  // Shifts current so it names the same item. Example: current 2 with an item added at 1 becomes
  // 3. A current of -1 never moves.
  if (state.current >= index) ++state.current;
  return index;
}

// Inserts at the given place even in a sorted list. A negative index appends. Example with 3
// items: 3 appends, and 4 gives LB_ERR.
LRESULT insert_item(Window& window, ListState& state, WPARAM wparam, LPARAM lparam) {
  const auto requested = static_cast<int>(wparam);
  const int count = static_cast<int>(state.items.size());
  if (requested > count) return LB_ERR;
  const int index = requested < 0 ? count : requested;
  state.items.insert(state.items.begin() + index, new_item(window, lparam));
  if (state.current >= index) ++state.current;
  return index;
}

LRESULT delete_item(ListState& state, WPARAM wparam) {
  const auto index = static_cast<int>(wparam);
  if (index < 0 || index >= static_cast<int>(state.items.size())) return LB_ERR;
  state.items.erase(state.items.begin() + index);
  // Deleting the current item leaves no current item, and a later current shifts down. Returns the
  // number of items left.
  if (state.current == index) state.current = -1;
  if (state.current > index) --state.current;
  return static_cast<LRESULT>(state.items.size());
}

// Searches after `start` (wrapping round) for an item that starts with, or equals, the text.
LRESULT find_item(const Window& window, const ListState& state, WPARAM start, LPARAM lparam, bool exact) {
  const int count = static_cast<int>(state.items.size());
  if (count == 0 || !lparam) return LB_ERR;
  // The item at start is tried last. Example with 4 items and start 2: items 3, 0, 1 and 2 are
  // tried. A start of -1 or out of range begins at 0.
  const auto first = static_cast<int>(start) < 0 || static_cast<int>(start) >= count ? 0 : static_cast<int>(start) + 1;
  for (int n = 0; n < count; ++n) {
    const int index = (first + n) % count;
    const ListItem& item = state.items[index];
    if (!list_has_strings(window)) {
      // Sorted, the owner judges the match; unsorted, the values must be equal.
      const bool match = sorted(window) ? compare_with_owner(window, state, static_cast<ULONG_PTR>(lparam), index) == 0
                                        : item.data == static_cast<ULONG_PTR>(lparam);
      if (match) return index;
      continue;
    }
    const std::u16string wanted = fold_case(reinterpret_cast<LPCWSTR>(lparam));
    const std::u16string text = fold_case(item.text);
    // Without exact, the folded text need only begin with the folded search text.
    if (exact ? text == wanted : text.compare(0, wanted.size(), wanted) == 0) return index;
  }
  return LB_ERR;
}

bool valid(const ListState& state, WPARAM index) { return static_cast<std::size_t>(index) < state.items.size(); }

LRESULT copy_item_text(const Window& window, const ListState& state, WPARAM index, LPARAM buffer) {
  // The caller's buffer must hold the text plus its terminator, as the text-length message
  // reports; no size is checked here.
  if (!valid(state, index) || !buffer) return LB_ERR;
  const ListItem& item = state.items[index];
  if (!list_has_strings(window)) {
    *reinterpret_cast<ULONG_PTR*>(buffer) = item.data;
    return sizeof(ULONG_PTR);
  }
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  std::copy(item.text.begin(), item.text.end(), out);
  out[item.text.size()] = u'\0';
  return static_cast<LRESULT>(item.text.size());
}

// The messages both kinds share, told by their own numbers; nullopt when the message is not a list one.
struct ListMessages {
  UINT add, insert, remove, reset, set_current, get_current, get_text, get_text_length, count, find, find_exact,
      select_string, get_data, set_data, init_storage;
};
constexpr ListMessages kListBox{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_SETCURSEL,
                                LB_GETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_GETCOUNT, LB_FINDSTRING,
                                LB_FINDSTRINGEXACT, LB_SELECTSTRING, LB_GETITEMDATA, LB_SETITEMDATA, LB_INITSTORAGE};
constexpr ListMessages kComboBox{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_SETCURSEL,
                                 CB_GETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETCOUNT, CB_FINDSTRING,
                                 CB_FINDSTRINGEXACT, CB_SELECTSTRING, CB_GETITEMDATA, CB_SETITEMDATA, CB_INITSTORAGE};

// Only a combo box shows its current item in the edit field. The field is empty when there is no
// current item or no strings, and all of its text ends up selected.
void show_current_in_edit(Window& window, const ListState& state) {
  if (!is_combo(window)) return;
  window.text = state.current >= 0 && list_has_strings(window) ? state.items[state.current].text : u"";
  window.state_as<ListState>().selection_start = 0;
  window.state_as<ListState>().selection_end = window.text.size();
}

// Returns false for messages the two kinds do not share, so the caller handles those itself; on
// true, result holds the answer.
bool list_message(Window& window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  auto& state = window.state_as<ListState>();
  const ListMessages& m = is_combo(window) ? kComboBox : kListBox;
  if (message == m.add) {
    result = add_item(window, state, lparam);
  } else if (message == m.insert) {
    result = insert_item(window, state, wparam, lparam);
  } else if (message == m.remove) {
    result = delete_item(state, wparam);
  } else if (message == m.reset) {
    state.items.clear();
    state.current = -1;
    // The low two style bits hold the combo type; only a drop-down list clears its field when
    // emptied.
    if (is_combo(window) && (window.style & 3u) == CBS_DROPDOWNLIST) window.text.clear();
    result = 0;
  } else if (message == m.set_current) {
    const bool in_range = valid(state, wparam);
    state.current = in_range ? static_cast<int>(wparam) : -1;
    show_current_in_edit(window, state);
    // An index out of range, -1 included, leaves no current item and answers LB_ERR, and a combo's
    // field follows the change.
    result = in_range ? state.current : LB_ERR;
  } else if (message == m.get_current) {
    result = state.current;
  } else if (message == m.get_text) {
    result = copy_item_text(window, state, wparam, lparam);
  } else if (message == m.get_text_length) {
    // Items that keep data instead of strings report the data's size as their length.
    result = !valid(state, wparam) ? LB_ERR
             : list_has_strings(window) ? static_cast<LRESULT>(state.items[wparam].text.size())
                                        : static_cast<LRESULT>(sizeof(ULONG_PTR));
  } else if (message == m.count) {
    result = static_cast<LRESULT>(state.items.size());
  } else if (message == m.find || message == m.find_exact) {
    result = find_item(window, state, wparam, lparam, message == m.find_exact);
  } else if (message == m.select_string) {
    result = find_item(window, state, wparam, lparam, false);
    // A failed search keeps the current item and the field text.
    if (result != LB_ERR) {
      state.current = static_cast<int>(result);
      show_current_in_edit(window, state);
    }
  } else if (message == m.get_data) {
    result = valid(state, wparam) ? static_cast<LRESULT>(state.items[wparam].data) : LB_ERR;
  } else if (message == m.set_data) {
    if (valid(state, wparam)) state.items[wparam].data = static_cast<ULONG_PTR>(lparam);
    result = valid(state, wparam) ? 0 : LB_ERR;
  } else if (message == m.init_storage) {
    // Makes room for wparam more items; lparam is not used. The answer is the capacity reached.
    state.items.reserve(state.items.size() + wparam);
    result = static_cast<LRESULT>(state.items.capacity());
  } else {
    return false;
  }
  return true;
}

// Owner-drawn lists draw their current item (a combo box in its selection field) and, when shown, the list.
void paint_items(Window& window) {
  auto& state = window.state_as<ListState>();
  const UINT type = is_combo(window) ? ODT_COMBOBOX : ODT_LISTBOX;
  const UINT disabled = window.enabled() ? 0 : ODS_DISABLED;
  if (is_combo(window)) {
    const ULONG_PTR data = state.current >= 0 ? state.items[state.current].data : 0;
    // The selection field is drawn first with ODS_COMBOBOXEDIT. With no current item, the index -1
    // cast to UINT and data 0 are passed.
    draw_item(window, type, static_cast<UINT>(state.current), ODS_COMBOBOXEDIT | ODS_SELECTED | disabled, data);
    // A closed combo box draws only its field.
    if (!state.dropped) return;
  }
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    // An item is drawn selected if it is the current one or flagged by LB_SETSEL.
    const bool selected = static_cast<int>(i) == state.current || state.items[i].selected;
    draw_item(window, type, static_cast<UINT>(i), (selected ? ODS_SELECTED : 0) | disabled, state.items[i].data);
  }
}

}  // namespace

bool list_has_strings(const Window& window) {
  // A list that is not owner-drawn always keeps strings. An owner-drawn one keeps them only with
  // the HASSTRINGS style.
  if (!owner_drawn(window)) return true;
  return (window.style & (is_combo(window) ? CBS_HASSTRINGS : LBS_HASSTRINGS)) != 0;
}

LRESULT CALLBACK list_box_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<ListState>();
  LRESULT result = 0;
  // The shared messages are tried first; the switch handles only the list box's own messages.
  if (list_message(*window, message, wparam, lparam, result)) return result;
  switch (message) {
    case LB_SETSEL: {
      const bool select = wparam != 0;
      // An lparam of -1 applies to every item. Only the flag changes: the current item stays, and
      // no notification is sent.
      if (static_cast<int>(lparam) == -1) {
        for (ListItem& item : state.items) item.selected = select;
      } else if (valid(state, static_cast<WPARAM>(lparam))) {
        state.items[lparam].selected = select;
      } else {
        return LB_ERR;
      }
      return 0;
    }
    case LB_GETSEL:
      // The current item also counts as selected here, while LB_GETSELCOUNT counts only the
      // LB_SETSEL flags.
      return valid(state, wparam) ? (state.items[wparam].selected || static_cast<int>(wparam) == state.current) : LB_ERR;
    case LB_GETSELCOUNT:
      return std::count_if(state.items.begin(), state.items.end(), [](const ListItem& item) { return item.selected; });
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus notifications go out only with LBS_NOTIFY.
      if (window->style & LBS_NOTIFY) notify_parent(*window, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      // A list that is not owner-drawn paints nothing here.
      if (owner_drawn(*window)) paint_items(*window);
      return 0;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

LRESULT CALLBACK combo_box_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<ListState>();
  const bool drop_list = (window->style & 3u) == CBS_DROPDOWNLIST;
  LRESULT result = 0;
  if (list_message(*window, message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_SETTEXT: {
      const std::u16string_view text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"";
      if (!drop_list) {
        // In an editable combo the text goes to the field as it is, with the caret at the start,
        // and the current item stays.
        window->text = text;
        state.selection_start = state.selection_end = 0;
        return TRUE;
      }
      // A drop-down list shows only its items: the text selects the item it names.
      const LRESULT found = find_item(*window, state, static_cast<WPARAM>(-1), lparam, true);
      if (found == CB_ERR) return CB_ERR;
      state.current = static_cast<int>(found);
      show_current_in_edit(*window, state);
      return TRUE;
    }
    case WM_CHAR: {
      // A drop-down list takes no typed characters.
      if (drop_list) return 0;
      const std::size_t start = std::min(state.selection_start, state.selection_end);
      const std::size_t end = std::max(state.selection_start, state.selection_end);
      const auto c = static_cast<WCHAR>(wparam);
      if (c == 8) {
        // Deletes the selection, or the character before a lone caret. At position 0 nothing
        // changes, but both notifications are still sent.
        const std::size_t from = start == end && start > 0 ? start - 1 : start;
        window->text.erase(from, end - from);
        state.selection_start = state.selection_end = from;
      } else {
        // A limit of 0 means no limit here. Example with limit 3 and text "abc": 3+1 exceeds 3, so
        // the character is dropped without any notification.
        if (state.limit && window->text.size() - (end - start) + 1 > state.limit) return 0;
        window->text.replace(start, end - start, 1, c);
        state.selection_start = state.selection_end = start + 1;
      }
      notify_parent(*window, CBN_EDITUPDATE);
      notify_parent(*window, CBN_EDITCHANGE);
      return 0;
    }
    case CB_GETEDITSEL: {
      const auto start = static_cast<DWORD>(std::min(state.selection_start, state.selection_end));
      const auto end = static_cast<DWORD>(std::max(state.selection_start, state.selection_end));
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = start;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = end;
      // Both ends are packed into 16-bit words without the 0xFFFF test that the edit control
      // makes.
      return MAKELRESULT(start, end);
    }
    case CB_SETEDITSEL: {
      if (drop_list) return CB_ERR;
      // Both words are read as signed SHORTs, so a negative end means the end of the text.
      // Example: length 5 with words (2, -1) selects 2..5.
      const auto start = static_cast<SHORT>(LOWORD(lparam));
      const auto end = static_cast<SHORT>(HIWORD(lparam));
      const std::size_t length = window->text.size();
      state.selection_start = start < 0 ? length : std::min<std::size_t>(start, length);
      state.selection_end = end < 0 ? length : std::min<std::size_t>(end, length);
      return TRUE;
    }
    case CB_LIMITTEXT:
      state.limit = static_cast<std::size_t>(wparam);
      return TRUE;
    case CB_SHOWDROPDOWN:
      // A simple combo box always shows its list, and a request for the state it already has sends
      // no notification.
      if ((window->style & 3u) == CBS_SIMPLE || (wparam != 0) == state.dropped) return TRUE;
      state.dropped = wparam != 0;
      notify_parent(*window, state.dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state.dropped;
    case WM_SETFOCUS:
      notify_parent(*window, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Closing through CB_SHOWDROPDOWN sends CBN_CLOSEUP before CBN_KILLFOCUS.
      if (state.dropped) SendMessageW(handle, CB_SHOWDROPDOWN, FALSE, 0);
      notify_parent(*window, CBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      // A combo box that is not owner-drawn paints nothing here.
      if (owner_drawn(*window)) paint_items(*window);
      return 0;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

}  // namespace winplat::ui
