#pragma once
// The state of tree views and list views, and the user's actions on them that the modal driver takes.

#include <string>
#include <unordered_map>
#include <vector>

#include "ui/commctrl_views.h"
#include "ui/window_tree.h"

namespace winplat::ui {

struct TreeState : ControlState {
  // Each item links to its neighbours, so stepping between siblings, to a parent or a first child, inserting
  // after an item and unlinking one take the same time however many siblings there are.
  struct Item {
    HTREEITEM parent = nullptr;
    HTREEITEM first_child = nullptr;
    HTREEITEM last_child = nullptr;
    HTREEITEM previous = nullptr;
    HTREEITEM next = nullptr;
    std::u16string text;
    int image = 0;
    int selected_image = 0;
    int children_flag = 0;
    UINT state = 0;
    LPARAM param = 0;
  };
  std::unordered_map<HTREEITEM, Item> items;
  HTREEITEM first_root = nullptr;
  HTREEITEM last_root = nullptr;
  HTREEITEM selected = nullptr;
  HTREEITEM drop_target = nullptr;
  HIMAGELIST images = nullptr;
  HIMAGELIST state_images = nullptr;
  ULONG_PTR next_handle = 0x7100;
};

struct ListViewState : ControlState {
  struct Column {
    std::u16string text;
    int width = 0;
    int format = LVCFMT_LEFT;
  };
  struct Item {
    std::vector<std::u16string> texts;  // by sub-item
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
  };
  std::vector<Column> columns;
  std::vector<int> order;  // the columns' display order, left to right
  std::vector<Item> items;
  DWORD extended_style = 0;
  HIMAGELIST images = nullptr;
  HIMAGELIST small_images = nullptr;
  COLORREF back_colour = CLR_DEFAULT;
  COLORREF text_colour = CLR_DEFAULT;
  COLORREF text_back_colour = CLR_DEFAULT;
  HWND header = nullptr;  // report view's headings, a child of the list
  int hot_item = -1;      // the row under the mouse
  int tip_item = -1;      // the row whose info tip was asked for
};

// Report view geometry: the headings on top of the client area, rows of one height below them, columns left to
// right in display order. Custom drawing, rectangles and hit tests all use it.
inline constexpr int kListHeaderHeight = 20;
inline constexpr int kListRowHeight = 16;
// The top of the first row in the list's client area.
int list_rows_top(const Window& list);
// A row's bounds across every column; a column's left edge and width.
RECT list_row_bounds(const Window& list, int index);
int list_column_left(const ListViewState& state, int column);
// A text's width in the list's font.
int list_text_width(const Window& list, std::u16string_view text);
// LVM_GETITEMRECT, LVM_GETSUBITEMRECT, LVM_HITTEST and LVM_SUBITEMHITTEST.
bool list_item_rect(const Window& list, int index, int sub_item, int code, RECT& rect);
int list_hit_test(const Window& list, LVHITTESTINFO& info, bool sub_items);
// Sets a column's width as the headings report it (HDN_ITEMCHANGING, which may refuse, and HDN_ITEMCHANGED);
// LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER size it to its texts.
bool set_list_column_width(Window& list, int column, int width);
// The headings' child window of a report list view; its notifications reach the list first.
HWND create_list_header(Window& list);
// The list's handling of its headings' notifications: it passes them on to its parent and answers its answer;
// a double click on a divider that reaches it sizes the column to its texts.
LRESULT list_header_notified(Window& list, NMHDR& notice);
// The mouse on a list: a press selects and activates the row hit, a move tracks the hot row and asks for info tips.
void list_mouse_pressed(Window& list, POINT client_point);
void list_mouse_moved(Window& list, POINT client_point);
// Turns a row's tick over (LVS_EX_CHECKBOXES lists only), with the state change's notifications.
void toggle_list_tick(Window& list, int index);

bool select_tree_item(Window& tree, HTREEITEM item, UINT action);
bool expand_tree_item(Window& tree, HTREEITEM item, UINT code, bool by_user);
// The parent hears TVN_BEGINDRAG for the item, with the point (tree client coordinates) where the drag began.
void begin_tree_drag(Window& tree, HTREEITEM item, POINT at);
// Changes an item's state with LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED, as Windows does.
bool set_list_item_state(Window& list, int index, UINT state, UINT mask);

// A list view's painting: the custom-draw stages its parent asked for, item by item (and sub-item by
// sub-item in report view), with the item's rectangle, state and data.
void paint_list_view(Window& list);

LRESULT CALLBACK tree_view_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK list_view_proc(HWND, UINT, WPARAM, LPARAM);

}  // namespace winplat::ui
