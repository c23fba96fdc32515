#pragma once
// The headless window tree: every window's identity, placement, text, flags and the state of its control
// kind. Windows are thread-affine as on Windows; the table itself is shared by all threads.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/winuser.h"

namespace winplat::ui {

enum class Kind { dialog, button, static_text, edit, combo_box, list_box, scroll_bar, up_down, trackbar, progress,
                  tab, tree_view, list_view, custom };

// The state a control kind keeps besides the window's own; each kind derives its own.
class MessageQueue;

struct ControlState {
  virtual ~ControlState();
};

struct Window {
  HWND handle = nullptr;
  HWND parent = nullptr;       // a child's parent, or the owner of a window that is no child
  std::vector<HWND> children;  // in creation (tab) order; owned windows are not among them
  Kind kind = Kind::custom;
  std::u16string class_name;
  int id = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  std::u16string text;
  RECT rect{};  // a child's in its parent's client area, another window's on the screen
  HINSTANCE instance = nullptr;
  std::shared_ptr<MessageQueue> queue;  // of the thread that made the window, which alone runs its procedure
  WNDPROC proc = nullptr;
  DLGPROC dialog_proc = nullptr;  // dialogs only
  LONG_PTR user_data = 0;         // GWLP_USERDATA
  LONG_PTR dialog_user = 0;       // DWLP_USER
  LONG_PTR message_result = 0;    // DWLP_MSGRESULT
  std::map<UINT_PTR, UINT> timers;
  std::map<std::u16string, HANDLE> properties;  // by folded name, or "#" and the atom
  std::unique_ptr<ControlState> state;
  bool destroyed = false;
  // A dialog's modal state and its origin, for the driver and the text rendering.
  bool modal = false;
  bool ended = false;
  INT_PTR end_result = 0;
  int template_id = 0;
  int default_id = 0;  // the template's default push button, or DM_SETDEFID's; 0 for none
  // The font WM_SETFONT gave and WM_GETFONT answers; a dialog made the one of its template and deletes it.
  HFONT font = nullptr;
  HFONT template_font = nullptr;
  // The icons WM_SETICON gave, answered by WM_GETICON; the window does not own them.
  HICON big_icon = nullptr;
  HICON small_icon = nullptr;

  bool child() const { return (style & WS_CHILD) != 0; }
  bool enabled() const { return (style & WS_DISABLED) == 0; }
  bool visible() const { return (style & WS_VISIBLE) != 0; }
  template <class T>
  T& state_as() {
    return static_cast<T&>(*state);
  }
};

// The window behind a handle, kept alive while a message is in progress; null for a stale handle.
std::shared_ptr<Window> find_window(HWND handle);
// The same for a Windows call: a stale handle sets ERROR_INVALID_WINDOW_HANDLE.
std::shared_ptr<Window> window_or_error(HWND handle);
// Enters a new window of the calling thread; its handle and queue are set.
HWND insert_window(std::shared_ptr<Window> window);
void remove_window(HWND handle);
// A thread's end takes its windows with it; no message reaches them, as their thread is gone.
void forget_windows_of(const MessageQueue& queue);
// The windows an owner owns (windows that are no child with it as their parent), in creation order.
std::vector<HWND> owned_windows(HWND owner);
// The windows that are no child, top first: topmost ones (WS_EX_TOPMOST) above the others.
std::vector<HWND> top_level_order();
// Moves a window that is no child in that order: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST, or right
// after another such window; false when insert_after is not one.
bool restack_top_level(HWND window, HWND insert_after);
// Moves a child among its siblings (its parent's children, top first) the same way; false when insert_after
// is no sibling. A window that is no child goes to restack_top_level.
bool restack(Window& window, HWND insert_after);
// The window the mouse meets at a point of a window's client area: down through the topmost visible,
// enabled children there (statics without SS_NOTIFY and group boxes let it through); the window itself when
// none takes it.
std::shared_ptr<Window> mouse_target(std::shared_ptr<Window> window, POINT client_point);

// The kit's screen: the work area on which windows that are no child are placed.
inline constexpr RECT kScreenArea{0, 0, 1280, 1024};

// The control kind of a window class name ("Button", "msctls_updown32" ...) and its procedure.
Kind kind_of_class(std::u16string_view class_name);
WNDPROC procedure_of(Kind kind);
std::unique_ptr<ControlState> state_of(Kind kind);

// The dialog (top-level or child) that contains a control: its nearest ancestor that is a dialog.
HWND owning_dialog(HWND control);

// Sends WM_COMMAND with a notification code to the control's parent, as controls do.
void notify_parent(const Window& control, int code);
// Sends WM_NOTIFY with a record whose head is filled from the control.
LRESULT notify_parent(const Window& control, NMHDR& header, UINT code);

}  // namespace winplat::ui
