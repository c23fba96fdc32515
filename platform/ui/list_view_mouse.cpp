// The mouse on a list view: a press selects the row it hits and may activate it, a move tracks the hot row
// and asks the parent for the row's info tip.

#include <algorithm>
#include <string>

#include "ui/control_views.h"

namespace winplat::ui {
namespace {

constexpr int kTipCapacity = 1024;

// Any point across a row counts for hot tracking and tips, whatever the selection style.
LVHITTESTINFO row_at(const Window& list, POINT point) {
  LVHITTESTINFO hit{};
  hit.pt = point;
  list_hit_test(list, hit, true);
  return hit;
}

void ask_info_tip(Window& list, int item) {
  auto& state = list.state_as<ListViewState>();
  state.tip_item = item;
  if (item < 0) return;
  const ListViewState::Item& row = state.items[static_cast<std::size_t>(item)];
  const std::u16string label = row.texts.empty() ? std::u16string() : row.texts.front();
  // The tip starts as the label when the label is cut off, else empty ("unfolded").
  RECT cell{};
  list_item_rect(list, item, 0, LVIR_LABEL, cell);
  const bool cut = list_text_width(list, label) > cell.right - cell.left;
  std::u16string buffer(kTipCapacity, u'\0');
  if (cut) buffer.replace(0, std::min<std::size_t>(label.size(), kTipCapacity - 1), label.substr(0, kTipCapacity - 1));
  NMLVGETINFOTIPW tip{};
  tip.dwFlags = cut ? 0 : LVGIT_UNFOLDED;
  tip.pszText = buffer.data();
  tip.cchTextMax = kTipCapacity;
  tip.iItem = item;
  tip.lParam = row.param;
  // The kit shows no tip window: the parent's answer is what a tip would show.
  notify_parent(list, tip.hdr, LVN_GETINFOTIPW);
}

}  // namespace

void toggle_list_tick(Window& list, int index) {
  auto& state = list.state_as<ListViewState>();
  const bool row = index >= 0 && static_cast<std::size_t>(index) < state.items.size();
  if (!(state.extended_style & LVS_EX_CHECKBOXES) || !row) return;
  const UINT tick = state.items[static_cast<std::size_t>(index)].state & LVIS_STATEIMAGEMASK;
  const bool ticked = tick == INDEXTOSTATEIMAGEMASK(2);
  set_list_item_state(list, index, INDEXTOSTATEIMAGEMASK(ticked ? 1 : 2), LVIS_STATEIMAGEMASK);
}

void list_mouse_pressed(Window& list, POINT client_point) {
  SetFocus(list.handle);
  LVHITTESTINFO hit{};
  hit.pt = client_point;
  list_hit_test(list, hit, false);
  // A press on a row's tick box turns it over, then selects the row as any press does.
  if (hit.flags == LVHT_ONITEMSTATEICON) toggle_list_tick(list, hit.iItem);
  // A plain click selects the row hit alone and gives it the focus; a click beside the rows lets go of all.
  auto& state = list.state_as<ListViewState>();
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    if (static_cast<int>(i) != hit.iItem) set_list_item_state(list, static_cast<int>(i), 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  if (hit.iItem >= 0) set_list_item_state(list, hit.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const LVHITTESTINFO cell = row_at(list, client_point);
  NMITEMACTIVATE click{};
  click.iItem = hit.iItem;
  click.iSubItem = hit.iItem >= 0 ? cell.iSubItem : 0;
  click.ptAction = client_point;
  // The owner may have removed rows while it heard of the changes.
  if (hit.iItem >= 0 && static_cast<std::size_t>(hit.iItem) < state.items.size()) {
    click.lParam = state.items[static_cast<std::size_t>(hit.iItem)].param;
  }
  notify_parent(list, click.hdr, NM_CLICK);
  if (hit.iItem >= 0 && (state.extended_style & LVS_EX_ONECLICKACTIVATE)) {
    NMITEMACTIVATE activate = click;
    notify_parent(list, activate.hdr, LVN_ITEMACTIVATE);
  }
}

void list_mouse_moved(Window& list, POINT client_point) {
  auto& state = list.state_as<ListViewState>();
  const LVHITTESTINFO hit = row_at(list, client_point);
  if (state.extended_style & (LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_TRACKSELECT)) {
    // The parent hears of the hot row first and may keep the old one.
    NMLISTVIEW hot{};
    hot.iItem = hit.iItem;
    hot.iSubItem = hit.iSubItem;
    hot.ptAction = client_point;
    if (!notify_parent(list, hot.hdr, LVN_HOTTRACK)) state.hot_item = hit.iItem;
  }
  if ((state.extended_style & LVS_EX_INFOTIP) && hit.iItem != state.tip_item) ask_info_tip(list, hit.iItem);
}

}  // namespace winplat::ui
