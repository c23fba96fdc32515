// A list view's painting as its parent sees it through NM_CUSTOMDRAW. The kit draws no pixels of its own,
// so the stages and their answers are all that a paint does.

#include "ui/control_views.h"
#include "ui/recording_dc.h"

namespace winplat::ui {
namespace {

LRESULT ask(Window& list, NMLVCUSTOMDRAW& draw, DWORD stage) {
  draw.nmcd.dwDrawStage = stage;
  return notify_parent(list, draw.nmcd.hdr, NM_CUSTOMDRAW);
}

void paint_item(Window& list, NMLVCUSTOMDRAW& draw, std::size_t index, const ListViewState& state) {
  const ListViewState::Item& item = state.items[index];
  draw.nmcd.rc = list_row_bounds(list, static_cast<int>(index));
  draw.nmcd.dwItemSpec = index;
  draw.nmcd.uItemState =
      ((item.state & LVIS_SELECTED) ? CDIS_SELECTED : 0u) | ((item.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0u);
  draw.nmcd.lItemlParam = item.param;
  draw.iSubItem = 0;
  const LRESULT answer = ask(list, draw, CDDS_ITEMPREPAINT);
  if ((answer & CDRF_NOTIFYSUBITEMDRAW) && (list.style & LVS_TYPEMASK) == LVS_REPORT) {
    // Each sub-item starts from the colours the item's stage chose.
    const COLORREF text = draw.clrText;
    const COLORREF back = draw.clrTextBk;
    for (std::size_t column = 0; column < state.columns.size(); ++column) {
      draw.clrText = text;
      draw.clrTextBk = back;
      draw.iSubItem = static_cast<int>(column);
      ask(list, draw, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
    }
    draw.iSubItem = 0;
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) ask(list, draw, CDDS_ITEMPOSTPAINT);
}

}  // namespace

void paint_list_view(Window& list) {
  RecordingDC dc(list.handle);
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdc = dc.handle();
  GetClientRect(list.handle, &draw.nmcd.rc);
  const RECT client = draw.nmcd.rc;
  const LRESULT answer = ask(list, draw, CDDS_PREPAINT);
  if (answer & CDRF_SKIPDEFAULT) return;
  if (answer & CDRF_NOTIFYITEMDRAW) {
    // The parent may change the list while it answers: the items are counted afresh each time.
    const auto& state = list.state_as<ListViewState>();
    for (std::size_t index = 0; index < state.items.size(); ++index) {
      draw.clrText = CLR_DEFAULT;
      draw.clrTextBk = CLR_DEFAULT;
      paint_item(list, draw, index, state);
    }
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    draw.nmcd.rc = client;
    draw.nmcd.dwItemSpec = 0;
    draw.nmcd.uItemState = 0;
    draw.nmcd.lItemlParam = 0;
    ask(list, draw, CDDS_POSTPAINT);
  }
}

}  // namespace winplat::ui
