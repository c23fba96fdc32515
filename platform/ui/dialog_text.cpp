// The text rendering: one line per window with its kind, id, text, flags and the state of its kind.

#include "ui/dialog_text.h"

#include <sstream>

#include "base/winplat.h"
#include "ui/control_state.h"
#include "ui/control_views.h"
#include "ui/window_tree.h"

namespace winplat::ui {
namespace {

const char* kind_name(const Window& window) {
  switch (window.kind) {
    case Kind::dialog:
      return "dialog";
    case Kind::button:
      switch (window.style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON:
          return "default button";
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
          return "check box";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          return "radio button";
        case BS_GROUPBOX:
          return "group box";
        case BS_OWNERDRAW:
          return "owner-drawn button";
        default:
          return "button";
      }
    case Kind::static_text:
      switch (window.style & SS_TYPEMASK) {
        case SS_ICON:
          return "icon";
        case SS_BITMAP:
          return "bitmap";
        default:
          return "static";
      }
    case Kind::edit:
      return "edit";
    case Kind::combo_box:
      switch (window.style & 3u) {
        case CBS_SIMPLE:
          return "combo box (simple)";
        case CBS_DROPDOWN:
          return "combo box (drop-down)";
        default:
          return "combo box (drop-down list)";
      }
    case Kind::list_box:
      return "list box";
    case Kind::scroll_bar:
      return "scroll bar";
    case Kind::up_down:
      return "up-down";
    case Kind::trackbar:
      return "trackbar";
    case Kind::progress:
      return "progress bar";
    case Kind::tab:
      return "tab control";
    case Kind::tree_view:
      return "tree view";
    case Kind::list_view:
      return "list view";
    case Kind::custom:
      break;
  }
  return "window";
}

std::string quote_text(std::u16string_view text) { return "\"" + to_utf8(text) + "\""; }

// Tree items in order: "+" marks an expanded item, "*" the selected one; children follow in braces.
void render_tree_items(std::ostringstream& out, const TreeState& state, HTREEITEM first, int depth) {
  if (depth == 0) out << " items:";
  for (HTREEITEM handle = first; handle; handle = state.items.at(handle).next) {
    const auto& item = state.items.at(handle);
    out << " " << (state.selected == handle ? "*" : "") << ((item.state & TVIS_EXPANDED) ? "+" : "")
        << quote_text(item.text);
    if (item.first_child) {
      out << " {";
      render_tree_items(out, state, item.first_child, depth + 1);
      out << " }";
    }
  }
}

void render_state(std::ostringstream& out, Window& window) {
  switch (window.kind) {
    case Kind::button: {
      const UINT check = window.state_as<ButtonState>().check;
      const UINT type = window.style & BS_TYPEMASK;
      if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX && type != BS_OWNERDRAW) {
        out << (check == BST_CHECKED ? " [x]" : check == BST_INDETERMINATE ? " [-]" : " [ ]");
      }
      break;
    }
    case Kind::edit: {
      const auto& state = window.state_as<EditState>();
      out << " limit " << state.limit << " selection " << state.selection_start << "-" << state.selection_end;
      if (window.style & ES_READONLY) out << " read-only";
      break;
    }
    case Kind::combo_box:
    case Kind::list_box: {
      const auto& state = window.state_as<ListState>();
      out << " current " << state.current << (state.dropped ? " dropped" : "") << " items:";
      for (std::size_t i = 0; i < state.items.size(); ++i) {
        const ListItem& item = state.items[i];
        out << (static_cast<int>(i) == state.current ? " *" : " ");
        if (list_has_strings(window)) {
          out << quote_text(item.text);
        } else {
          out << "#" << item.data;
        }
      }
      break;
    }
    case Kind::scroll_bar:
    case Kind::up_down:
    case Kind::trackbar:
    case Kind::progress: {
      const auto& state = window.state_as<RangeState>();
      out << " pos " << state.pos << " range " << state.low << ".." << state.high;
      break;
    }
    case Kind::tab: {
      const auto& state = window.state_as<TabState>();
      out << " tabs:";
      for (std::size_t i = 0; i < state.items.size(); ++i) {
        out << (static_cast<int>(i) == state.current ? " *" : " ") << quote_text(state.items[i].text);
      }
      break;
    }
    case Kind::static_text:
      if (window.state_as<StaticState>().image) out << " with image";
      break;
    case Kind::tree_view:
      render_tree_items(out, window.state_as<TreeState>(), window.state_as<TreeState>().first_root, 0);
      break;
    case Kind::list_view: {
      const auto& state = window.state_as<ListViewState>();
      out << " columns:";
      for (const auto& column : state.columns) out << " " << quote_text(column.text);
      out << " rows:";
      for (const auto& item : state.items) {
        out << ((item.state & LVIS_SELECTED) ? " *[" : " [");
        for (std::size_t i = 0; i < item.texts.size(); ++i) out << (i ? " " : "") << quote_text(item.texts[i]);
        out << "]";
      }
      break;
    }
    default:
      break;
  }
}

void render_tree(std::ostringstream& out, HWND handle, int depth) {
  const auto window = find_window(handle);
  if (!window) return;
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << kind_name(*window);
  if (window->kind == Kind::dialog) {
    if (window->template_id) out << " " << window->template_id;
  } else {
    out << " " << window->id;
  }
  out << " " << quote_text(window->text);
  render_state(out, *window);
  if (!window->enabled()) out << " disabled";
  if (!window->visible()) out << " hidden";
  if (GetFocus() == handle) out << " focused";
  out << "\n";
  for (HWND child : window->children) render_tree(out, child, depth + 1);
}

}  // namespace

std::string render_window(HWND window) {
  std::ostringstream out;
  if (!find_window(window)) return "(no window)\n";
  render_tree(out, window, 0);
  return out.str();
}

}  // namespace winplat::ui
