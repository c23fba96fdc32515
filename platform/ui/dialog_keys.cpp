// Dialog keyboard handling: Tab walks the tab stops in template order, Enter presses the default button,
// Escape presses Cancel. Messages a window's framework object wants first go through the pre-translate filter;
// keys posted to a running modal dialog take the same road.

#include <vector>

#include "ui/dialog_keys.h"
#include "ui/window_tree.h"

using namespace winplat::ui;

namespace {

PretranslateFilter pretranslate_filter = nullptr;

bool tab_stop(HWND control) {
  const auto window = find_window(control);
  return window && (window->style & WS_TABSTOP) && window->enabled() && IsWindowVisible(control);
}

// The controls Tab visits: tab stops of the dialog and of child dialogs (pages) inside it, in order.
void collect_tab_stops(HWND parent, std::vector<HWND>& out) {
  const auto window = find_window(parent);
  if (!window) return;
  for (HWND child : window->children) {
    const auto control = find_window(child);
    if (control && control->kind == Kind::dialog && control->visible()) {
      collect_tab_stops(child, out);
    } else if (tab_stop(child)) {
      out.push_back(child);
    }
  }
}

void press(HWND dialog, int id, HWND control) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

}  // namespace

namespace winplat::ui {

void set_pretranslate_filter(PretranslateFilter filter) { pretranslate_filter = filter; }

HWND default_button(HWND dialog) {
  const LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(answer) == DC_HASDEFID) return GetDlgItem(dialog, LOWORD(answer));
  const auto window = find_window(dialog);
  for (HWND child : window->children) {
    const auto control = find_window(child);
    if (control && control->kind == Kind::button && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return child;
  }
  return GetDlgItem(dialog, IDOK);
}

bool pretranslate(MSG& message) { return pretranslate_filter && pretranslate_filter(&message); }

bool translate_dialog_message(MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_KEYUP && message.message != WM_CHAR) return false;
  auto window = find_window(message.hwnd);
  while (window && window->child()) window = find_window(window->parent);
  if (!window || window->kind != Kind::dialog || !window->modal || window->ended) return false;
  // A posted key's low word is its repeat count, not the driver's Shift mark: no one holds Shift here.
  message.lParam &= ~static_cast<LPARAM>(0xFFFF);
  if (!pretranslate(message)) IsDialogMessageW(window->handle, &message);
  return true;
}

}  // namespace winplat::ui

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> stops;
  collect_tab_stops(hDlg, stops);
  if (stops.empty()) return nullptr;
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (stops[i] == hCtl) at = i;
  }
  if (at == stops.size()) return bPrevious ? stops.back() : stops.front();
  return bPrevious ? stops[(at + stops.size() - 1) % stops.size()] : stops[(at + 1) % stops.size()];
}

BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (!lpMsg || !find_window(hDlg)) return FALSE;
  if (lpMsg->message == WM_KEYDOWN) {
    switch (lpMsg->wParam) {
      case VK_TAB: {
        const bool back = (lpMsg->lParam & 1) != 0;  // the driver marks Shift+Tab in bit 0
        if (const HWND next = GetNextDlgTabItem(hDlg, GetFocus(), back)) SetFocus(next);
        return TRUE;
      }
      case VK_RETURN: {
        // A control that wants every key (an edit with ES_WANTRETURN) takes Return; otherwise a focused push
        // button is the one pressed, else the default button.
        const HWND focus = GetFocus();
        if (focus && (SendMessageW(focus, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg)) &
                      DLGC_WANTALLKEYS)) {
          SendMessageW(focus, WM_KEYDOWN, lpMsg->wParam, lpMsg->lParam);
          return TRUE;
        }
        const auto focused = find_window(focus);
        HWND button = default_button(hDlg);
        if (focused && focused->kind == Kind::button && (focused->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) button = focus;
        press(hDlg, button ? GetDlgCtrlID(button) : IDOK, button);
        return TRUE;
      }
      case VK_ESCAPE:
        press(hDlg, IDCANCEL, GetDlgItem(hDlg, IDCANCEL));
        return TRUE;
      default:
        break;
    }
  }
  // A character reaches only a control that wants characters (mnemonics are not matched).
  if (lpMsg->message == WM_CHAR) {
    const auto code = SendMessageW(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
    if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return TRUE;
  }
  SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
  return TRUE;
}
