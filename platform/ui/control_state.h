#pragma once
// The state each control kind keeps; the text rendering and the modal driver read it.

#include <string>
#include <vector>

#include "ui/commctrl.h"
#include "ui/window_tree.h"

namespace winplat::ui {

struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  HANDLE image = nullptr;
};

struct StaticState : ControlState {
  HANDLE image = nullptr;  // the icon or bitmap shown
  UINT image_type = IMAGE_BITMAP;
};

struct EditState : ControlState {
  std::size_t limit = 30000;
  std::size_t selection_start = 0;
  std::size_t selection_end = 0;  // the caret
  bool modified = false;
};

// The items of a list box or of a combo box's list.
struct ListItem {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;
};

struct ListState : ControlState {
  std::vector<ListItem> items;
  int current = -1;
  // Combo boxes: the drop-down state and the edit field's selection and limit.
  bool dropped = false;
  std::size_t limit = 0;
  std::size_t selection_start = 0;
  std::size_t selection_end = 0;
};

struct RangeState : ControlState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;       // progress bars
  int tic_frequency = 1;  // trackbars
  int page_size = 20;
  int line_size = 1;
  HWND buddy = nullptr;  // up-down controls
  int base = 10;
  // Progress bars' colours; CLR_DEFAULT draws the system's.
  COLORREF bar_colour = CLR_DEFAULT;
  COLORREF back_colour = CLR_DEFAULT;
};

struct TabItem {
  std::u16string text;
  int image = -1;
  LPARAM param = 0;
};

struct TabState : ControlState {
  std::vector<TabItem> items;
  int current = -1;
};

// Controls whose items the caller's list holds in order, with strings unless the owner draws them.
bool list_has_strings(const Window& window);

}  // namespace winplat::ui
