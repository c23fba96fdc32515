// The control kinds: their procedures, their initial state and the owner-drawing request.

#include "ui/controls.h"

#include "ui/control_state.h"
#include "ui/control_views.h"
#include "ui/recording_dc.h"

namespace winplat::ui {

LRESULT CALLBACK plain_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(handle, message, wparam, lparam);
}

WNDPROC procedure_of(Kind kind) {
  switch (kind) {
    case Kind::button:
      return button_proc;
    case Kind::static_text:
      return static_proc;
    case Kind::edit:
      return edit_proc;
    case Kind::combo_box:
      return combo_box_proc;
    case Kind::list_box:
      return list_box_proc;
    case Kind::scroll_bar:
      return scroll_bar_proc;
    case Kind::up_down:
      return up_down_proc;
    case Kind::trackbar:
      return trackbar_proc;
    case Kind::progress:
      return progress_proc;
    case Kind::tab:
      return tab_proc;
    case Kind::tree_view:
      return tree_view_proc;
    case Kind::list_view:
      return list_view_proc;
    default:
      return plain_proc;
  }
}

std::unique_ptr<ControlState> state_of(Kind kind) {
  switch (kind) {
    case Kind::button:
      return std::make_unique<ButtonState>();
    case Kind::static_text:
      return std::make_unique<StaticState>();
    case Kind::edit:
      return std::make_unique<EditState>();
    case Kind::combo_box:
    case Kind::list_box:
      return std::make_unique<ListState>();
    case Kind::scroll_bar:
    case Kind::up_down:
    case Kind::trackbar:
    case Kind::progress:
      return std::make_unique<RangeState>();
    case Kind::tab:
      return std::make_unique<TabState>();
    case Kind::tree_view:
      return std::make_unique<TreeState>();
    case Kind::list_view:
      return std::make_unique<ListViewState>();
    default:
      return nullptr;
  }
}

void draw_item(const Window& control, UINT control_type, UINT item, UINT item_state, ULONG_PTR item_data) {
  RecordingDC dc(control.handle);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = control_type;
  draw.CtlID = static_cast<UINT>(control.id);
  draw.itemID = item;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = item_state;
  draw.hwndItem = control.handle;
  draw.hDC = dc.handle();
  GetClientRect(control.handle, &draw.rcItem);
  draw.itemData = item_data;
  SendMessageW(control.parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

}  // namespace winplat::ui
