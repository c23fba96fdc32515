// Buttons: push, default, check, radio, three-state, group boxes and owner-drawn buttons.

#include "ui/control_state.h"
#include "ui/controls.h"
#include "ui/recording_dc.h"

namespace winplat::ui {
namespace {

UINT button_type(const Window& window) { return window.style & BS_TYPEMASK; }

bool is_radio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

bool takes_check(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || is_radio(type) || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}

// An automatic radio button clears the others of its group: from the previous WS_GROUP sibling to the next.
void clear_group(const Window& button) {
  const auto parent = find_window(button.parent);
  if (!parent) return;
  const auto& siblings = parent->children;
  std::size_t first = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    const auto sibling = find_window(siblings[i]);
    if (sibling && (sibling->style & WS_GROUP)) first = i;
    if (siblings[i] == button.handle) {
      at = i;
      break;
    }
  }
  for (std::size_t i = first; i < siblings.size(); ++i) {
    const auto sibling = find_window(siblings[i]);
    if (!sibling) continue;
    if (i > at && (sibling->style & WS_GROUP)) break;
    if (sibling->handle != button.handle && sibling->kind == Kind::button &&
        button_type(*sibling) == BS_AUTORADIOBUTTON) {
      sibling->state_as<ButtonState>().check = BST_UNCHECKED;
    }
  }
}

void click(Window& button) {
  auto& state = button.state_as<ButtonState>();
  switch (button_type(button)) {
    case BS_AUTOCHECKBOX:
      state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      break;
    case BS_AUTO3STATE:
      state.check = (state.check + 1) % 3;
      break;
    case BS_AUTORADIOBUTTON:
      state.check = BST_CHECKED;
      clear_group(button);
      break;
    default:
      break;
  }
  notify_parent(button, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK button_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<ButtonState>();
  const UINT type = button_type(*window);
  switch (message) {
    case BM_GETCHECK:
      return takes_check(type) ? state.check : BST_UNCHECKED;
    case BM_SETCHECK:
      if (takes_check(type)) state.check = static_cast<UINT>(wparam) > BST_INDETERMINATE ? BST_CHECKED : static_cast<UINT>(wparam);
      return 0;
    case BM_GETSTATE:
      return (takes_check(type) ? state.check : 0) | (state.pushed ? BST_PUSHED : 0) |
             (GetFocus() == handle ? BST_FOCUS : 0);
    case BM_SETSTATE:
      state.pushed = wparam != 0;
      return 0;
    case BM_SETSTYLE:
      window->style = (window->style & ~0xFFFFu) | (static_cast<DWORD>(wparam) & 0xFFFFu);
      return 0;
    case BM_CLICK:
      if (window->enabled() && type != BS_GROUPBOX) click(*window);
      return 0;
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(state.image);
    case BM_SETIMAGE: {
      HANDLE previous = state.image;
      state.image = reinterpret_cast<HANDLE>(lparam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (window->style & BS_NOTIFY) notify_parent(*window, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (is_radio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
    case WM_PAINT:
      if (type == BS_OWNERDRAW) {
        UINT item_state = (state.pushed ? ODS_SELECTED : 0) | (window->enabled() ? 0 : ODS_DISABLED) |
                          (GetFocus() == handle ? ODS_FOCUS : 0);
        draw_item(*window, ODT_BUTTON, 0, item_state, 0);
      }
      return 0;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

LRESULT CALLBACK static_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<StaticState>();
  switch (message) {
    case STM_SETICON:
    case STM_SETIMAGE: {
      HANDLE previous = state.image;
      state.image = reinterpret_cast<HANDLE>(message == STM_SETICON ? static_cast<LPARAM>(wparam) : lparam);
      state.image_type = message == STM_SETICON ? IMAGE_ICON : static_cast<UINT>(wparam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(state.image);
    case WM_LBUTTONDOWN:
      if (window->style & SS_NOTIFY) notify_parent(*window, STN_CLICKED);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT:
      if ((window->style & SS_TYPEMASK) == SS_OWNERDRAW) {
        draw_item(*window, ODT_STATIC, 0, 0, 0);
      } else {
        // The parent chooses the colours the static paints in.
        RecordingDC dc(handle);
        SendMessageW(window->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.handle()),
                     reinterpret_cast<LPARAM>(handle));
      }
      return 0;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

}  // namespace winplat::ui
