#pragma once
// The modal driver: the kit has no screen and no user, so every modal dialog and message box is answered by
// a script that a test (or a scripted run) queued. A script receives the dialog as it opens, reads and
// sets its controls as a user would, and ends it; a dialog left without an answer ends at once with -1 and
// an error that shows the dialog's state, never a hang.
// On a thread without a desktop (base/no_desktop.h) no script is taken: a modal dialog ends right after its
// WM_INITDIALOG with its default push button's id (IDOK without one), a message box answers its default
// button, and each leaves one trace line.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/commctrl_views.h"

namespace winplat::ui {

// A dialog as a script sees it. Control ids that do not exist throw std::runtime_error. The user's actions
// run on the dialog's own thread and reach only a dialog whose window takes input (not one disabled under
// another modal dialog); otherwise they throw.
class WINPLAT_VISIBLE DialogSession {
 public:
  explicit DialogSession(HWND dialog) : dialog_(dialog) {}

  HWND handle() const { return dialog_; }
  HWND item(int id) const;
  std::u16string caption() const;
  std::u16string text(int id) const;
  bool checked(int id) const;
  bool enabled(int id) const;
  bool visible(int id) const;
  int current(int id) const;  // selected item of a list, combo box or tab control; position of a range control
  // Whether the dialog shows the wait cursor over its client area (it works on something and takes no input).
  bool shows_wait_cursor() const;

  // A user's actions: each delivers the messages and notifications Windows sends for it.
  void focus(int id);
  void click(int id);
  void type(int id, std::u16string_view text);  // replaces the whole text, a character at a time
  void choose(int id, int index);             // picks an item of a list or combo box
  void choose_tab(int id, int index);
  void choose_tree_item(int id, HTREEITEM tree_item);    // a click on the item's label
  void expand_tree_item(int id, HTREEITEM tree_item);    // a click on the item's button: expands or collapses
  void choose_list_item(int id, int index);         // a click on a list view row
  void click_list_tick(int id, int index);          // a click on a list view row's tick box
  void spin(int id, int delta);
  void slide(int id, int pos);
  // A key pressed where the focus is (VK_TAB, VK_RETURN, VK_ESCAPE ...), as the dialog's message loop
  // handles it: offered to the window objects first (PreTranslateMessage), then to the dialog.
  void press_key(UINT key, bool shift = false);
  // A character typed where the focus is: it reaches the control only when the control wants characters.
  void press_char(WCHAR c);
  // The mouse comes to rest over a control: WM_SETCURSOR, then WM_MOUSEMOVE at its centre. A static or a
  // group box is transparent to the mouse, so its dialog hears them.
  void hover(int id);
  void ok() { click(IDOK); }
  void cancel() { click(IDCANCEL); }
  void help(int id);
  // Serves what other threads send or post to this one, as the dialog's loop would while the user is idle,
  // until `condition` holds; past the driver's wait limit it throws, naming `what` was awaited.
  void wait_until(const std::function<bool()>& condition, const std::string& what);
  void wait_until_ended() {
    wait_until([this] { return ended(); }, "the dialog's end");
  }
  // The user pauses: what other threads send or post to this one is served, as the dialog's loop would,
  // for `real_ms` real milliseconds or until the dialog ends.
  void pause(std::int64_t real_ms);
  void fire_timer(UINT_PTR timer);
  // A drag with the left button, as a user makes it in a tree: pressed on an item's label and pulled (the
  // tree's parent hears TVN_BEGINDRAG), then moved over points of a control's client area (the window holding
  // the capture, else the control, hears WM_MOUSEMOVE), then released where the mouse is (WM_LBUTTONUP).
  // The cursor position (GetCursorPos) follows the mouse. Timers that the drag starts fire with fire_timer.
  void begin_tree_drag(int id, HTREEITEM tree_item);
  void move_mouse(int id, POINT client_point);
  void release_mouse();
  // A click with the left button at a point of the dialog's client area: the window the mouse meets there
  // (WindowFromPoint: the topmost enabled control, else the dialog) hears WM_LBUTTONDOWN, then WM_LBUTTONUP
  // unless the press began moving the window (a caption drag).
  void press_mouse(POINT dialog_client_point);
  // A point on an item's label, 20 pixels into its text and halfway down its row, in the tree's client
  // coordinates; throws when the item is not shown.
  POINT tree_item_point(int id, HTREEITEM tree_item) const;
  void paint();

  // The current page of a property sheet, as a dialog of its own.
  DialogSession current_page() const;

  bool ended() const;
  std::string render() const;

 private:
  HWND dialog_;
};

using DialogScript = std::function<void(DialogSession&)>;

// The dialogs a script is for, when it is not simply for the next dialog to open: those made from a template
// (its resource number), or whose caption, as it stands once WM_INITDIALOG ran, is the one given. Fields left
// empty match any dialog; set ones must all match. Dialogs that threads open at the same time thus each take
// their own script.
struct DialogBinding {
  int template_id = 0;
  std::u16string caption{};

  bool binds() const { return template_id != 0 || !caption.empty(); }
};

struct MessageBoxCall {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  int answer = 0;
};

// A file dialog, folder browser or shell call, with what the program passed and what the user answered.
struct ShellCall {
  std::string call;  // "GetOpenFileNameW", "GetSaveFileNameW", "SHBrowseForFolderW", "ShellExecuteW", "HtmlHelpW"
  std::u16string title;
  std::u16string folder;  // initial folder, or the working folder of ShellExecuteW
  std::u16string file;    // the file or link ShellExecuteW opened
  std::u16string operation;
  DWORD flags = 0;
  DWORD_PTR data = 0;     // HtmlHelpW's dwData
  std::u16string answer;  // the chosen path; empty when the user cancelled
};

// What a screen would have shown or sounded: a repaint asked for (InvalidateRect), or a beep.
struct Invalidation {
  HWND window = nullptr;
  bool whole = true;  // no rectangle given: the whole client area
  RECT rect{};
  bool erase = false;
};

// A move of a window begun by a press on its caption (WM_NCLBUTTONDOWN with HTCAPTION to DefWindowProcW).
struct CaptionDrag {
  HWND window = nullptr;
  POINT screen{};  // where the press was
};

class WINPLAT_VISIBLE ModalDriver {
 public:
  static ModalDriver& instance();

  // A dialog takes the first script whose binding matches it; only when none does, the first unbound one.
  // Each script answers one dialog.
  void expect_dialog(DialogScript script);
  void expect_dialog(DialogBinding binding, DialogScript script);
  // Likewise a message box takes the first answer bound to its caption, else the first unbound one.
  void expect_message_box(int answer);
  void expect_message_box(std::u16string caption, int answer);
  // The path the user picks in the next file dialog or folder browser; empty for Cancel.
  void expect_choice(std::u16string path);
  // Forgets scripts, answers, records and errors.
  void reset();
  // How long (real milliseconds) a loop with no user waits for other threads before it gives up.
  void set_wait_limit_ms(std::int64_t limit);
  std::int64_t wait_limit_ms() const;
  void report_error(std::string error);
  // Hears each error as it is recorded (outside the driver's lock), so that a program running with no one
  // watching can show it at once; reset() removes it.
  void set_error_listener(std::function<void(const std::string&)> listener);

  // What went wrong: dialogs or message boxes with no script, dialogs a script left open.
  std::vector<std::string> errors() const;
  std::vector<MessageBoxCall> message_boxes() const;
  std::vector<ShellCall> shell_calls() const;
  std::vector<Invalidation> invalidations() const;
  std::vector<UINT> beeps() const;  // MessageBeep's sound types, in order
  std::vector<CaptionDrag> caption_drags() const;
  std::size_t scripts_left() const;

  // The kit's side: runs a modal dialog to its end, answers a message box.
  INT_PTR run_dialog(HWND dialog);
  int answer_message_box(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type);
  // Records a shell call; a file dialog or folder browser takes the next scripted choice.
  std::u16string answer_shell_call(ShellCall call, bool needs_choice);
  void record_invalidation(const Invalidation& invalidation);
  void record_beep(UINT type);
  void record_caption_drag(const CaptionDrag& drag);

 private:
  ModalDriver() = default;
  struct State;
  State& state() const;
};

}  // namespace winplat::ui
