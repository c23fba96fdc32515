#pragma once
// The state of tree views and list views, and the user's actions on them that the modal driver takes.

#include <map>
#include <string>
#include <vector>

#include "ui/commctrl_views.h"
#include "ui/window_tree.h"

namespace winplat::ui {

struct TreeState : ControlState {
  struct Item {
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> children;
    std::u16string text;
    int image = 0;
    int selected_image = 0;
    int children_flag = 0;
    UINT state = 0;
    LPARAM param = 0;
  };
  std::map<HTREEITEM, Item> items;
  std::vector<HTREEITEM> roots;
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
  std::vector<Item> items;
  DWORD extended_style = 0;
  HIMAGELIST images = nullptr;
  HIMAGELIST small_images = nullptr;
};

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
