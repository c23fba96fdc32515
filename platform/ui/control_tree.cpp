// Tree views: items with texts, images, values and state under parents; expansion, selection, drop
// highlight, visible-order walks and hit tests on rows of fixed height.

#include <algorithm>
#include <cstring>

#include "base/winplat.h"
#include "ui/commctrl_views.h"
#include "ui/control_views.h"
#include "ui/controls.h"
#include "ui/image_list_object.h"

namespace winplat::ui {
namespace {

constexpr int kRowHeight = 16;

using Item = TreeState::Item;

Item* item_of(TreeState& state, HTREEITEM handle) {
  const auto found = state.items.find(handle);
  return found == state.items.end() ? nullptr : &found->second;
}

// The ends of one level of siblings: the roots' or an item's children.
struct Level {
  HTREEITEM& first;
  HTREEITEM& last;
};

Level level_of(TreeState& state, HTREEITEM parent) {
  if (!parent) return {state.first_root, state.last_root};
  Item& item = state.items.at(parent);
  return {item.first_child, item.last_child};
}

// Puts the item into its parent's level after `after`, or first when `after` is null.
void link(TreeState& state, HTREEITEM handle, HTREEITEM after) {
  Item& item = state.items.at(handle);
  const Level level = level_of(state, item.parent);
  HTREEITEM& before_link = after ? state.items.at(after).next : level.first;
  item.previous = after;
  item.next = before_link;
  before_link = handle;
  (item.next ? state.items.at(item.next).previous : level.last) = handle;
}

void unlink(TreeState& state, HTREEITEM handle) {
  const Item& item = state.items.at(handle);
  const Level level = level_of(state, item.parent);
  (item.previous ? state.items.at(item.previous).next : level.first) = item.next;
  (item.next ? state.items.at(item.next).previous : level.last) = item.previous;
}

// Every item a user can see, top to bottom: the roots and the children of expanded items.
void visible_items(TreeState& state, HTREEITEM first, std::vector<HTREEITEM>& out) {
  for (HTREEITEM handle = first; handle; handle = state.items.at(handle).next) {
    out.push_back(handle);
    const Item& item = state.items.at(handle);
    if (item.state & TVIS_EXPANDED) visible_items(state, item.first_child, out);
  }
}

std::vector<HTREEITEM> visible_items(TreeState& state) {
  std::vector<HTREEITEM> out;
  visible_items(state, state.first_root, out);
  return out;
}

void fill(const Item& item, HTREEITEM handle, TVITEMW& out) {
  out.hItem = handle;
  if ((out.mask & TVIF_TEXT) && out.pszText && out.cchTextMax > 0) {
    const auto count = std::min<std::size_t>(item.text.size(), static_cast<std::size_t>(out.cchTextMax - 1));
    std::copy_n(item.text.begin(), count, out.pszText);
    out.pszText[count] = u'\0';
  }
  if (out.mask & TVIF_IMAGE) out.iImage = item.image;
  if (out.mask & TVIF_SELECTEDIMAGE) out.iSelectedImage = item.selected_image;
  if (out.mask & TVIF_PARAM) out.lParam = item.param;
  if (out.mask & TVIF_STATE) out.state = item.state & (out.stateMask ? out.stateMask : 0xFFFFu);
  if (out.mask & TVIF_CHILDREN) out.cChildren = item.first_child ? 1 : item.children_flag;
}

void apply(Item& item, const TVITEMW& in) {
  if ((in.mask & TVIF_TEXT) && in.pszText) item.text = in.pszText;
  if (in.mask & TVIF_IMAGE) item.image = in.iImage;
  if (in.mask & TVIF_SELECTEDIMAGE) item.selected_image = in.iSelectedImage;
  if (in.mask & TVIF_PARAM) item.param = in.lParam;
  if (in.mask & TVIF_STATE) item.state = (item.state & ~in.stateMask) | (in.state & in.stateMask);
  if (in.mask & TVIF_CHILDREN) item.children_flag = in.cChildren;
}

LRESULT insert(TreeState& state, const TVINSERTSTRUCTW& request) {
  const HTREEITEM parent = request.hParent == TVI_ROOT ? nullptr : request.hParent;
  if (parent && !item_of(state, parent)) return 0;
  const auto handle = reinterpret_cast<HTREEITEM>(state.next_handle);
  state.next_handle += 8;
  Item item;
  item.parent = parent;
  apply(item, request.item);
  // Last unless told otherwise, and also when the item to follow is not one of the parent's children.
  HTREEITEM after = level_of(state, parent).last;
  if (request.hInsertAfter == TVI_FIRST) {
    after = nullptr;
  } else if (request.hInsertAfter == TVI_SORT) {
    // Sorted insertion has to compare with the siblings; it goes after the last one not above it.
    const std::u16string key = fold_case(item.text);
    after = nullptr;
    for (HTREEITEM other = level_of(state, parent).first; other && fold_case(state.items.at(other).text) <= key;
         other = state.items.at(other).next) {
      after = other;
    }
  } else if (request.hInsertAfter != TVI_LAST) {
    const Item* wanted = item_of(state, request.hInsertAfter);
    if (wanted && wanted->parent == parent) after = request.hInsertAfter;
  }
  state.items.emplace(handle, std::move(item));
  link(state, handle, after);
  return reinterpret_cast<LRESULT>(handle);
}

LRESULT notify_tree(Window& tree, UINT code, UINT action, HTREEITEM old_item, HTREEITEM new_item) {
  auto& state = tree.state_as<TreeState>();
  NMTREEVIEWW notice{};
  notice.action = action;
  notice.itemOld.mask = notice.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  if (const Item* item = item_of(state, old_item)) fill(*item, old_item, notice.itemOld);
  if (const Item* item = item_of(state, new_item)) fill(*item, new_item, notice.itemNew);
  return notify_parent(tree, notice.hdr, code);
}

// Removes the item after its children, each announced before it goes.
void remove(Window& tree, HTREEITEM handle) {
  auto& state = tree.state_as<TreeState>();
  for (const Item* item = item_of(state, handle); item && item->first_child; item = item_of(state, handle)) {
    remove(tree, item->first_child);
  }
  if (!item_of(state, handle)) return;
  notify_tree(tree, TVN_DELETEITEMW, 0, handle, nullptr);
  unlink(state, handle);
  if (state.selected == handle) state.selected = nullptr;
  if (state.drop_target == handle) state.drop_target = nullptr;
  state.items.erase(handle);
}

void remove_all(Window& tree) {
  auto& state = tree.state_as<TreeState>();
  while (state.first_root) remove(tree, state.first_root);
}

HTREEITEM next_item(TreeState& state, UINT flag, HTREEITEM from) {
  switch (flag) {
    case TVGN_ROOT:
      return state.first_root;
    case TVGN_CARET:
      return state.selected;
    case TVGN_DROPHILITE:
      return state.drop_target;
    case TVGN_FIRSTVISIBLE: {
      const auto visible = visible_items(state);
      return visible.empty() ? nullptr : visible.front();
    }
  }
  Item* item = item_of(state, from);
  if (!item) return nullptr;
  switch (flag) {
    case TVGN_PARENT:
      return item->parent;
    case TVGN_CHILD:
      return item->first_child;
    case TVGN_NEXT:
      return item->next;
    case TVGN_PREVIOUS:
      return item->previous;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const auto visible = visible_items(state);
      const auto at = std::find(visible.begin(), visible.end(), from);
      if (at == visible.end()) return nullptr;
      if (flag == TVGN_NEXTVISIBLE) return at + 1 < visible.end() ? *(at + 1) : nullptr;
      return at > visible.begin() ? *(at - 1) : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace

bool select_tree_item(Window& tree, HTREEITEM handle, UINT action) {
  auto& state = tree.state_as<TreeState>();
  if (handle && !item_of(state, handle)) return false;
  if (state.selected == handle) return true;
  // The parent may refuse the change (answering TRUE to TVN_SELCHANGING).
  if (notify_tree(tree, TVN_SELCHANGINGW, action, state.selected, handle)) return false;
  const HTREEITEM old_item = state.selected;
  if (Item* old_selected = item_of(state, old_item)) old_selected->state &= ~TVIS_SELECTED;
  state.selected = handle;
  if (Item* item = item_of(state, handle)) item->state |= TVIS_SELECTED;
  notify_tree(tree, TVN_SELCHANGEDW, action, old_item, handle);
  return true;
}

bool expand_tree_item(Window& tree, HTREEITEM handle, UINT code, bool by_user) {
  auto& state = tree.state_as<TreeState>();
  Item* item = item_of(state, handle);
  if (!item) return false;
  const bool expanded = (item->state & TVIS_EXPANDED) != 0;
  const bool expand = code == TVE_TOGGLE ? !expanded : code == TVE_EXPAND;
  if (expand == expanded) return true;
  // Only the user's expansions are announced; TVM_EXPAND is silent, as on Windows.
  if (by_user && notify_tree(tree, TVN_ITEMEXPANDINGW, expand ? TVE_EXPAND : TVE_COLLAPSE, nullptr, handle)) {
    return false;
  }
  item = item_of(state, handle);
  item->state = expand ? item->state | TVIS_EXPANDED : item->state & ~TVIS_EXPANDED;
  if (by_user) notify_tree(tree, TVN_ITEMEXPANDEDW, expand ? TVE_EXPAND : TVE_COLLAPSE, nullptr, handle);
  return true;
}

void begin_tree_drag(Window& tree, HTREEITEM handle, POINT at) {
  auto& state = tree.state_as<TreeState>();
  NMTREEVIEWW notice{};
  notice.action = 0;
  notice.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  if (const Item* item = item_of(state, handle)) fill(*item, handle, notice.itemNew);
  notice.ptDrag = at;
  notify_parent(tree, notice.hdr, TVN_BEGINDRAGW);
}

// TVM_CREATEDRAGIMAGE: a new list holding the item's image (a drawn label when the tree has no images);
// the caller destroys it.
HIMAGELIST create_drag_image(TreeState& state, HTREEITEM handle) {
  const Item* item = item_of(state, handle);
  if (!item) return nullptr;
  auto* list = new ImageListObject{16, 16, ILC_COLOR, {nullptr}};
  const HIMAGELIST images = state.images;
  if (images && item->image >= 0 && item->image < static_cast<int>(images->images.size())) {
    list->width = images->width;
    list->height = images->height;
    list->images.front() = images->images[static_cast<std::size_t>(item->image)];
  }
  return list;
}

LRESULT CALLBACK tree_view_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<TreeState>();
  const auto item_handle = reinterpret_cast<HTREEITEM>(lparam);
  switch (message) {
    case TVM_INSERTITEMW:
      return lparam ? insert(state, *reinterpret_cast<const TVINSERTSTRUCTW*>(lparam)) : 0;
    case TVM_DELETEITEM:
      if (!lparam || item_handle == TVI_ROOT) {
        remove_all(*window);
        return TRUE;
      }
      if (!item_of(state, item_handle)) return FALSE;
      remove(*window, item_handle);
      return TRUE;
    case TVM_EXPAND:
      return expand_tree_item(*window, item_handle, static_cast<UINT>(wparam) & 3u, false);
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(next_item(state, static_cast<UINT>(wparam), item_handle));
    case TVM_SELECTITEM:
      if (wparam == TVGN_CARET) return select_tree_item(*window, item_handle, TVC_UNKNOWN);
      if (wparam == TVGN_DROPHILITE) {
        if (Item* old_target = item_of(state, state.drop_target)) old_target->state &= ~TVIS_DROPHILITED;
        state.drop_target = item_handle;
        if (Item* target = item_of(state, item_handle)) target->state |= TVIS_DROPHILITED;
        return TRUE;
      }
      return wparam == TVGN_FIRSTVISIBLE;
    case TVM_GETITEMW:
    case TVM_SETITEMW: {
      auto* record = reinterpret_cast<TVITEMW*>(lparam);
      Item* item = record ? item_of(state, record->hItem) : nullptr;
      if (!item) return FALSE;
      if (message == TVM_GETITEMW) {
        fill(*item, record->hItem, *record);
      } else {
        apply(*item, *record);
      }
      return TRUE;
    }
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wparam == TVSIL_STATE ? state.state_images : state.images;
      const HIMAGELIST previous = slot;
      slot = reinterpret_cast<HIMAGELIST>(lparam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_CREATEDRAGIMAGE:
      return reinterpret_cast<LRESULT>(create_drag_image(state, item_handle));
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wparam == TVSIL_STATE ? state.state_images : state.images);
    case TVM_ENSUREVISIBLE:
      for (Item* item = item_of(state, item_handle); item && item->parent; item = item_of(state, item->parent)) {
        expand_tree_item(*window, item->parent, TVE_EXPAND, false);
      }
      return TRUE;
    case TVM_GETVISIBLECOUNT: {
      RECT client{};
      GetClientRect(handle, &client);
      return (client.bottom - client.top) / kRowHeight;
    }
    case TVM_GETITEMRECT: {
      // lParam holds the item on the way in and the rectangle on the way out.
      auto* rect = reinterpret_cast<RECT*>(lparam);
      if (!rect) return FALSE;
      HTREEITEM wanted = nullptr;
      std::memcpy(&wanted, rect, sizeof wanted);
      const auto visible = visible_items(state);
      const auto at = std::find(visible.begin(), visible.end(), wanted);
      if (at == visible.end()) return FALSE;
      const LONG row = static_cast<LONG>(at - visible.begin());
      RECT client{};
      GetClientRect(handle, &client);
      *rect = {0, row * kRowHeight, client.right, (row + 1) * kRowHeight};
      return TRUE;
    }
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lparam);
      if (!info) return 0;
      const auto visible = visible_items(state);
      info->hItem = nullptr;
      if (info->pt.y < 0) {
        info->flags = TVHT_ABOVE;
      } else if (static_cast<std::size_t>(info->pt.y / kRowHeight) >= visible.size()) {
        info->flags = TVHT_NOWHERE;
      } else {
        info->hItem = visible[static_cast<std::size_t>(info->pt.y / kRowHeight)];
        info->flags = TVHT_ONITEMLABEL;
      }
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case WM_DESTROY:
      remove_all(*window);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR header{};
      notify_parent(*window, header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

}  // namespace winplat::ui
