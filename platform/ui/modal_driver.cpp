// The modal driver: scripts answer modal dialogs and message boxes in the order they were queued.

#include "ui/modal_driver.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "base/no_desktop.h"
#include "base/resources.h"
#include "base/trace.h"
#include "base/winplat.h"
#include "ui/commctrl.h"
#include "ui/control_state.h"
#include "ui/control_views.h"
#include "ui/dialog_keys.h"
#include "ui/dialog_text.h"
#include "ui/message_queue.h"
#include "ui/posted_messages.h"
#include "ui/window_tree.h"

namespace winplat::ui {

namespace {

// Pairs a queued dialog script with the binding that picks which dialog it answers; a default
// binding leaves it unbound, so it serves any dialog that no bound script claims.
struct BoundScript {
  DialogBinding binding;
  DialogScript script;
};

// A queued message box answer, bound by caption alone; the caption must equal the box's caption
// exactly for the bound match to hit.
struct BoundAnswer {
  std::u16string caption;  // empty: any message box
  int answer = 0;
};

// Lets take_for test either entry type through one name: an unbound entry is the fallback for
// anything that opens.
bool bound(const BoundScript& entry) { return entry.binding.binds(); }
bool bound(const BoundAnswer& entry) { return !entry.caption.empty(); }

// The first entry bound to what opened, else the first unbound one.
template <class Entry, class Matches>
std::optional<Entry> take_for(std::deque<Entry>& queue, const Matches& matches) {
  // A matching bound entry wins even when an unbound one was queued before it. For example, with a
  // queue of [unbound A, bound B] and a dialog matching B, B is taken and A stays for the next
  // dialog.
  auto found = std::find_if(queue.begin(), queue.end(), matches);
  if (found == queue.end()) {
    // Bound entries that do not match are skipped here too, so they stay queued for the dialog or
    // box they name.
    found = std::find_if(queue.begin(), queue.end(), [](const Entry& entry) { return !bound(entry); });
  }
  // When nothing fits, the queue is left unchanged and the caller reports the error.
  if (found == queue.end()) return std::nullopt;
  Entry taken = std::move(*found);
  queue.erase(found);
  return taken;
}

}  // namespace

// All of the driver's shared data. Every access holds `lock`, which is not recursive, so no method
// may call another locking method while holding it.
struct ModalDriver::State {
  mutable std::mutex lock;
  std::deque<BoundScript> dialogs;
  std::deque<BoundAnswer> answers;
  std::vector<MessageBoxCall> boxes;
  std::deque<std::u16string> choices;
  std::vector<ShellCall> shell_calls;
  std::vector<Invalidation> invalidations;
  std::vector<UINT> beeps;
  std::vector<CaptionDrag> caption_drags;
  std::vector<std::string> errors;
  // Copied out under the lock and called after it is released (see report_error), so a listener
  // may call back into the driver without deadlocking.
  std::function<void(const std::string&)> error_listener;
  // Restored to this same value by reset().
  std::int64_t wait_limit_ms = 10000;
};

ModalDriver& ModalDriver::instance() {
  static ModalDriver driver;
  return driver;
}

// One function-local static shared by every caller. Its first use is initialised once even when
// threads race. Because it lives outside the object, a const method can still return it mutable.
ModalDriver::State& ModalDriver::state() const {
  static State shared;
  return shared;
}

// A default binding has no template id and no caption, so the script is unbound and takes
// whichever dialog no bound script matches.
void ModalDriver::expect_dialog(DialogScript script) { expect_dialog({}, std::move(script)); }

void ModalDriver::expect_dialog(DialogBinding binding, DialogScript script) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().dialogs.push_back({std::move(binding), std::move(script)});
}

// An empty caption makes the answer unbound (see bound()).
void ModalDriver::expect_message_box(int answer) { expect_message_box(u"", answer); }

void ModalDriver::expect_message_box(std::u16string caption, int answer) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().answers.push_back({std::move(caption), answer});
}

void ModalDriver::expect_choice(std::u16string path) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().choices.push_back(std::move(path));
}

std::vector<ShellCall> ModalDriver::shell_calls() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().shell_calls;
}

// When `needs_choice` is false, the call keeps the answer its caller passed in. Otherwise it takes
// the oldest scripted choice.
std::u16string ModalDriver::answer_shell_call(ShellCall call, bool needs_choice) {
  bool unanswered = false;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    if (needs_choice) {
      // With no choice queued, the answer stays as passed and the call is still recorded, so the
      // record shows what was asked.
      unanswered = state().choices.empty();
      if (!unanswered) {
        call.answer = std::move(state().choices.front());
        state().choices.pop_front();
      }
    }
    // Recorded after the choice is filled in, so shell_calls() shows the path that was handed
    // back.
    state().shell_calls.push_back(call);
  }
  // Reported only after the block releases the lock, since report_error takes the same lock.
  if (unanswered) report_error(call.call + " with no scripted choice: \"" + to_utf8(call.title) + "\"");
  return call.answer;
}

std::vector<Invalidation> ModalDriver::invalidations() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().invalidations;
}

void ModalDriver::record_invalidation(const Invalidation& invalidation) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().invalidations.push_back(invalidation);
}

std::vector<CaptionDrag> ModalDriver::caption_drags() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().caption_drags;
}

void ModalDriver::record_caption_drag(const CaptionDrag& drag) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().caption_drags.push_back(drag);
}

std::vector<UINT> ModalDriver::beeps() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().beeps;
}

void ModalDriver::record_beep(UINT type) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().beeps.push_back(type);
}

// Clears every queue and record, drops the listener and restores the default wait limit, returning
// the driver to its first-use state.
void ModalDriver::reset() {
  std::lock_guard<std::mutex> guard(state().lock);
  state().dialogs.clear();
  state().answers.clear();
  state().boxes.clear();
  state().choices.clear();
  state().shell_calls.clear();
  state().invalidations.clear();
  state().beeps.clear();
  state().caption_drags.clear();
  state().errors.clear();
  state().error_listener = nullptr;
  state().wait_limit_ms = 10000;
}

std::vector<std::string> ModalDriver::errors() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().errors;
}

std::vector<MessageBoxCall> ModalDriver::message_boxes() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().boxes;
}

void ModalDriver::set_wait_limit_ms(std::int64_t limit) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().wait_limit_ms = limit;
}

std::int64_t ModalDriver::wait_limit_ms() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().wait_limit_ms;
}

void ModalDriver::report_error(std::string error) {
  std::function<void(const std::string&)> listener;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    state().errors.push_back(error);
    listener = state().error_listener;
  }
  // Runs the listener outside the lock, on the thread that reported the error.
  if (listener) listener(error);
}

void ModalDriver::set_error_listener(std::function<void(const std::string&)> listener) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().error_listener = std::move(listener);
}

std::size_t ModalDriver::scripts_left() const {
  std::lock_guard<std::mutex> guard(state().lock);
  // Counts only queued scripts: dialogs, message box answers and choices. Records are not counted.
  return state().dialogs.size() + state().answers.size() + state().choices.size();
}

namespace {

// A trace line's text on one line.
std::u16string one_line(std::u16string_view text) {
  std::u16string line(text);
  // Carriage returns and line feeds become spaces, so every no-desktop event stays one trace line.
  std::replace_if(line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
  return line;
}

void trace_no_desktop(const std::string& what, std::u16string_view caption, INT_PTR answer, std::u16string_view text) {
  // For a dialog captioned "Save" that answers 1, the line reads `no desktop: dialog "Save"
  // answers 1`. A message box with text adds ": " and its text.
  const std::u16string line = from_utf8("no desktop: " + what + " \"") + one_line(caption) +
                              from_utf8("\" answers " + std::to_string(answer)) +
                              (text.empty() ? u"" : u": " + one_line(text));
  OutputDebugStringW(line.c_str());
}

// With no desktop a dialog runs no further than its initialisation: an EndDialog there stands, else the
// dialog ends with its default push button.
INT_PTR end_without_desktop(HWND dialog) {
  // An unknown handle ends at -1, the same result as a dialog whose script is missing.
  const auto window = find_window(dialog);
  if (!window) return -1;
  // Only a dialog that did not end itself during WM_INITDIALOG gets the default push button's id,
  // or IDOK when it has none.
  if (!window->ended) {
    const HWND button = default_button(dialog);
    EndDialog(dialog, button ? GetDlgCtrlID(button) : IDOK);
  }
  trace_no_desktop("dialog", window->text, window->end_result, u"");
  return window->end_result;
}

// The button a message box presses on Enter: MB_DEFBUTTONn of its buttons, the first when it has fewer.
int default_message_box_button(UINT type) {
  // Indexed by MB_TYPEMASK's value: MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL,
  // MB_YESNO, MB_RETRYCANCEL. Unknown kinds fall back to MB_OK's single button.
  static const std::vector<int> buttons[] = {
      {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO},
      {IDRETRY, IDCANCEL}};
  const UINT kind = type & MB_TYPEMASK;
  const std::vector<int>& offered = kind < std::size(buttons) ? buttons[kind] : buttons[0];
  // MB_DEFBUTTONn sits in bits 8 to 11. MB_YESNOCANCEL | MB_DEFBUTTON2 gives kind 3 and index 1,
  // which is IDNO. MB_OK | MB_DEFBUTTON3 gives index 2, past the single button, so the result is
  // IDOK.
  const std::size_t index = (type >> 8) & 0xFu;
  return index < offered.size() ? offered[index] : offered.front();
}

}  // namespace

INT_PTR ModalDriver::run_dialog(HWND dialog) {
  // The no-desktop branch takes no script and pumps nothing; it only settles what initialisation
  // left.
  if (thread_has_no_desktop()) return end_without_desktop(dialog);
  // Messages posted during WM_INITDIALOG are handled first, so the script sees the dialog settled
  // and a late EndDialog is noticed below.
  pump_posted_messages();
  const auto window = find_window(dialog);
  if (!window) return -1;
  // EndDialog may already have run inside WM_INITDIALOG.
  if (window->ended) return window->end_result;
  std::optional<BoundScript> taken;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    taken = take_for(state().dialogs, [&](const BoundScript& entry) {
      const DialogBinding& binding = entry.binding;
      // Every set field must match and unset fields match anything. A binding {101, u""} matches
      // any dialog from template 101 whatever its caption; a caption is compared as the window
      // text stands now, after initialisation.
      return binding.binds() && (!binding.template_id || binding.template_id == window->template_id) &&
             (binding.caption.empty() || binding.caption == window->text);
    });
  }
  // The dialog ends at -1 and the queue is untouched. The rendered window in the error shows what
  // was left unanswered.
  if (!taken) {
    report_error("modal dialog (template " + std::to_string(window->template_id) +
                 ") opened with no script to answer it:\n" + render_window(dialog));
    return -1;
  }
  DialogSession session(dialog);
  // Only std::exception is caught. The script's entry was already removed from the queue, so a
  // failed script is not retried.
  try {
    taken->script(session);
  } catch (const std::exception& failure) {
    report_error(std::string("dialog script failed: ") + failure.what() + "\n" + render_window(dialog));
    return -1;
  }
  // Lets messages the script's last action posted run before the end is checked.
  pump_posted_messages();
  if (!window->ended) {
    report_error("modal dialog left without an answer:\n" + render_window(dialog));
    return -1;
  }
  return window->end_result;
}

int ModalDriver::answer_message_box(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
  // The answer starts at 0. It stays 0 when no scripted answer is found on a thread with a
  // desktop.
  MessageBoxCall call{owner, std::u16string(text), std::u16string(caption), type, 0};
  const bool no_desktop = thread_has_no_desktop();
  if (no_desktop) {
    call.answer = default_message_box_button(type);
    trace_no_desktop("message box", caption, call.answer, text);
  }
  bool unanswered = false;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    // Without a desktop no script is taken.
    if (!no_desktop) {
      // A box with an empty caption can only take an unbound answer, because bound entries always
      // have a caption.
      const auto taken = take_for(state().answers,
                                  [&](const BoundAnswer& entry) { return bound(entry) && entry.caption == caption; });
      unanswered = !taken;
      if (taken) call.answer = taken->answer;
    }
    // Every box is recorded, answered or not, with or without a desktop.
    state().boxes.push_back(call);
  }
  if (unanswered) report_error("message box with no scripted answer: \"" + to_utf8(caption) + "\": " + to_utf8(text));
  return call.answer;
}

// The session: a user's view of a dialog.

HWND DialogSession::item(int id) const {
  // Every session method that names a control goes through here, so an unknown id throws before
  // any message is sent.
  const HWND control = GetDlgItem(dialog_, id);
  if (!control) throw std::runtime_error("the dialog has no control " + std::to_string(id));
  return control;
}

std::u16string DialogSession::caption() const {
  const auto window = find_window(dialog_);
  // A dialog that is already gone reads as an empty caption rather than throwing.
  return window ? window->text : std::u16string();
}

std::u16string DialogSession::text(int id) const {
  const auto window = find_window(item(id));
  return window->text;
}

bool DialogSession::checked(int id) const { return SendMessageW(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool DialogSession::enabled(int id) const { return IsWindowEnabled(item(id)) != FALSE; }

bool DialogSession::visible(int id) const { return IsWindowVisible(item(id)) != FALSE; }

// Reads the kit's own control state directly instead of sending messages. Kinds that have no
// current item throw.
int DialogSession::current(int id) const {
  const auto window = find_window(item(id));
  switch (window->kind) {
    case Kind::combo_box:
    case Kind::list_box:
      return window->state_as<ListState>().current;
    case Kind::tab:
      return window->state_as<TabState>().current;
    case Kind::scroll_bar:
    case Kind::up_down:
    case Kind::trackbar:
    case Kind::progress:
      return window->state_as<RangeState>().pos;
    default:
      throw std::runtime_error("control " + std::to_string(id) + " has no current item");
  }
}

// The window that is no child and holds a control: the one that takes input or not as a whole.
static std::shared_ptr<Window> top_level_of(std::shared_ptr<Window> window) {
  // Climbs parents while the window is a child. If a parent is unknown, the climb stops and
  // returns the last window found.
  while (window && window->child()) {
    auto parent = find_window(window->parent);
    if (!parent) break;
    window = std::move(parent);
  }
  return window;
}

// A user's action needs an enabled, visible control in a window that takes input, as a user can reach no
// other; and it runs where the dialog's own thread would take it.
static std::shared_ptr<Window> reachable(HWND control, int id) {
  // Checks run in a fixed order: owning thread, then the control's own enabled and visible state,
  // then its top-level window. The returned window lets callers inspect its kind and state.
  const auto window = find_window(control);
  if (window->queue && !owned_by_current_thread(*window->queue)) {
    throw std::runtime_error("control " + std::to_string(id) + " belongs to another thread's dialog");
  }
  if (!window->enabled() || !IsWindowVisible(control)) {
    throw std::runtime_error("control " + std::to_string(id) + " is disabled or hidden");
  }
  // A control can be enabled while its dialog is disabled beneath a nested modal dialog; this
  // catches that case.
  if (!top_level_of(window)->enabled()) {
    throw std::runtime_error("control " + std::to_string(id) +
                             " is in a window that takes no input (a modal dialog is over it)");
  }
  return window;
}

void DialogSession::focus(int id) {
  reachable(item(id), id);
  SetFocus(item(id));
}

void DialogSession::click(int id) {
  const HWND control = item(id);
  const auto window = reachable(control, id);
  // A mouse press focuses a button, but not a group box, which takes no focus.
  if (window->kind == Kind::button && (window->style & BS_TYPEMASK) != BS_GROUPBOX) SetFocus(control);
  // Statics do not handle BM_CLICK, so they receive the press a click would deliver, which an
  // SS_NOTIFY static turns into STN_CLICKED.
  if (window->kind == Kind::static_text) {
    SendMessageW(control, WM_LBUTTONDOWN, 0, 0);
  } else {
    SendMessageW(control, BM_CLICK, 0, 0);
  }
  pump_posted_messages();
}

void DialogSession::type(int id, std::u16string_view text) {
  const HWND control = item(id);
  const auto window = reachable(control, id);
  SetFocus(control);
  if (window->kind == Kind::combo_box) {
    // Start 0 and end -1 select all the text, so the typed characters replace it.
    SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  } else {
    SendMessageW(control, EM_SETSEL, 0, -1);
  }
  // For empty text, one backspace (character 8) deletes the selection, leaving the field empty.
  if (text.empty()) SendMessageW(control, WM_CHAR, 8, 0);
  for (WCHAR c : text) SendMessageW(control, WM_CHAR, c, 0);
  pump_posted_messages();
}

void DialogSession::choose(int id, int index) {
  const HWND control = item(id);
  const auto window = reachable(control, id);
  SetFocus(control);
  if (window->kind == Kind::list_box) {
    // LB_SETCURSEL returns LB_ERR for an out-of-range index, so the same call also serves as the
    // range check.
    if (SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0) == LB_ERR) {
      throw std::runtime_error("list " + std::to_string(id) + " has no item " + std::to_string(index));
    }
    // A real list box only sends LBN_SELCHANGE when it has LBS_NOTIFY.
    if (window->style & LBS_NOTIFY) notify_parent(*window, LBN_SELCHANGE);
  } else if (window->kind == Kind::combo_box) {
    // The low two style bits give CBS_SIMPLE (1), CBS_DROPDOWN (2) or CBS_DROPDOWNLIST (3). Only
    // the two drop-down kinds open and close a list, and only they send CBN_SELENDOK.
    const bool drops = (window->style & 3u) != CBS_SIMPLE;
    if (index < 0 || index >= SendMessageW(control, CB_GETCOUNT, 0, 0)) {
      throw std::runtime_error("combo box " + std::to_string(id) + " has no item " + std::to_string(index));
    }
    if (drops) SendMessageW(control, CB_SHOWDROPDOWN, TRUE, 0);
    auto& state = window->state_as<ListState>();
    // Set before CBN_SELCHANGE, so a parent asking for CB_GETCURSEL during the notification
    // already sees the new index.
    state.current = index;
    // While CBN_SELCHANGE runs, a combo box with an edit field still shows the old text.
    if ((window->style & 3u) == CBS_DROPDOWNLIST) SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    notify_parent(*window, CBN_SELCHANGE);
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (drops) {
      notify_parent(*window, CBN_SELENDOK);
      SendMessageW(control, CB_SHOWDROPDOWN, FALSE, 0);
    }
  } else {
    throw std::runtime_error("control " + std::to_string(id) + " is not a list");
  }
  pump_posted_messages();
}

void DialogSession::choose_tab(int id, int index) {
  const HWND control = item(id);
  const auto window = reachable(control, id);
  // The range is checked before any notification, so a bad index throws without the parent hearing
  // anything.
  if (index < 0 || index >= SendMessageW(control, TCM_GETITEMCOUNT, 0, 0)) {
    throw std::runtime_error("tab control " + std::to_string(id) + " has no tab " + std::to_string(index));
  }
  // One header serves both notifications; notify_parent fills it for each.
  NMHDR header{};
  // A nonzero answer to TCN_SELCHANGING refuses the change: the tab stays and TCN_SELCHANGE is not
  // sent.
  if (notify_parent(*window, header, TCN_SELCHANGING)) return;
  SendMessageW(control, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  notify_parent(*window, header, TCN_SELCHANGE);
  pump_posted_messages();
}

// The tree or list view a user action names.
static std::shared_ptr<Window> view(HWND control, int id, Kind kind) {
  // Checks reachability first, so a disabled or hidden view throws that error before the kind
  // check.
  const auto window = reachable(control, id);
  if (window->kind != kind) throw std::runtime_error("control " + std::to_string(id) + " is not that kind of view");
  return window;
}

void DialogSession::choose_tree_item(int id, HTREEITEM tree_item) {
  const HWND control = item(id);
  const auto window = view(control, id, Kind::tree_view);
  SetFocus(control);
  NMHDR click{};
  // NM_CLICK reaches the parent before the selection changes. TVC_BYMOUSE then marks the change as
  // mouse-made in the selection notifications.
  notify_parent(*window, click, NM_CLICK);
  winplat::ui::select_tree_item(*window, tree_item, TVC_BYMOUSE);
  pump_posted_messages();
}

void DialogSession::expand_tree_item(int id, HTREEITEM tree_item) {
  const auto window = view(item(id), id, Kind::tree_view);
  // TVE_TOGGLE expands a collapsed item and collapses an expanded one, as a click on its button
  // does.
  winplat::ui::expand_tree_item(*window, tree_item, TVE_TOGGLE, true);
  pump_posted_messages();
}

void DialogSession::choose_list_item(int id, int index) {
  const HWND control = item(id);
  const auto window = view(control, id, Kind::list_view);
  auto& state = window->state_as<ListViewState>();
  // The index is checked against the kit's own rows, so -1 or a value past the end throws before
  // focus moves.
  if (index < 0 || static_cast<std::size_t>(index) >= state.items.size()) {
    throw std::runtime_error("list view " + std::to_string(id) + " has no row " + std::to_string(index));
  }
  SetFocus(control);
  // A click selects the row alone and gives it the focus, then the parent hears NM_CLICK.
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    if (static_cast<int>(i) != index) set_list_item_state(*window, static_cast<int>(i), 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  set_list_item_state(*window, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  NMITEMACTIVATE click{};
  click.iItem = index;
  notify_parent(*window, click.hdr, NM_CLICK);
  pump_posted_messages();
}

void DialogSession::click_list_tick(int id, int index) {
  const HWND control = item(id);
  view(control, id, Kind::list_view);
  SetFocus(control);
  // Scrolls the row into view first, since LVM_GETITEMRECT and the hit test work on where the row
  // is shown.
  SendMessageW(control, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  RECT row{};
  // For LVM_GETITEMRECT, the rect's left member names which part of the row to measure.
  row.left = LVIR_BOUNDS;
  if (!SendMessageW(control, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row))) {
    throw std::runtime_error("list view " + std::to_string(id) + " has no row " + std::to_string(index));
  }
  // The tick box is the row's first 16 pixels.
  LVHITTESTINFO hit{};
  // The point is 8 pixels in, the middle of the tick box, and halfway down the row.
  hit.pt = POINT{row.left + 8, (row.top + row.bottom) / 2};
  const auto row_hit = SendMessageW(control, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // The hit must fall on the same row and on its state icon; a view without check boxes fails
  // here.
  if (row_hit != index || !(hit.flags & LVHT_ONITEMSTATEICON)) {
    throw std::runtime_error("row " + std::to_string(index) + " of list view " + std::to_string(id) +
                             " shows no tick box");
  }
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.pt.x, hit.pt.y));
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
  pump_posted_messages();
}

void DialogSession::spin(int id, int delta) {
  const HWND control = item(id);
  const auto window = reachable(control, id);
  if (window->kind != Kind::up_down) throw std::runtime_error("control " + std::to_string(id) + " is not an up-down");
  auto& state = window->state_as<RangeState>();
  BOOL error = FALSE;
  SendMessageW(control, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
  // The parent hears of the move before it happens and may refuse it.
  NMUPDOWN change{};
  change.iPos = state.pos;
  // In a reversed range (low above high), the delta is negated. With low 10, high 0 and delta 1,
  // iDelta is -1.
  change.iDelta = state.low > state.high ? -delta : delta;
  // A nonzero answer to UDN_DELTAPOS refuses the move: the position and the parent's scroll
  // messages stay as they are.
  if (notify_parent(*window, change.hdr, UDN_DELTAPOS)) return;
  const int low = std::min(state.low, state.high);
  const int high = std::max(state.low, state.high);
  int target = state.pos + change.iDelta;
  // With wrapping, running past one end jumps to the other. With low 0, high 9, pos 9 and delta 1,
  // the target of 10 becomes 0. Without wrapping, the clamp below keeps it at 9.
  if (window->style & UDS_WRAP) {
    if (target > high) target = low;
    if (target < low) target = high;
  }
  SendMessageW(control, UDM_SETPOS32, 0, std::clamp(target, low, high));
  // The parent hears the same scroll pair a finished click on the arrows ends with: the position,
  // then the end of scrolling.
  const UINT scroll = (window->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  SendMessageW(window->parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, state.pos), reinterpret_cast<LPARAM>(control));
  SendMessageW(window->parent, scroll, MAKEWPARAM(SB_ENDSCROLL, state.pos), reinterpret_cast<LPARAM>(control));
  pump_posted_messages();
}

void DialogSession::slide(int id, int pos) {
  const HWND control = item(id);
  const auto window = reachable(control, id);
  if (window->kind != Kind::trackbar) throw std::runtime_error("control " + std::to_string(id) + " is not a trackbar");
  // TRUE redraws. The position is read back so the parent is told where the trackbar actually
  // stands.
  SendMessageW(control, TBM_SETPOS, TRUE, pos);
  const int at = static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0));
  const UINT scroll = (window->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  const auto handle = reinterpret_cast<LPARAM>(control);
  // The same three scroll codes a drag of the thumb ends with: tracking, final position, end of
  // tracking.
  SendMessageW(window->parent, scroll, MAKEWPARAM(TB_THUMBTRACK, at), handle);
  SendMessageW(window->parent, scroll, MAKEWPARAM(TB_THUMBPOSITION, at), handle);
  SendMessageW(window->parent, scroll, MAKEWPARAM(TB_ENDTRACK, 0), handle);
  pump_posted_messages();
}

// A keyboard message where the focus is, as the dialog's message loop takes it.
static void deliver_keyboard(HWND dialog, UINT kind, WPARAM wparam, LPARAM lparam) {
  const HWND focus = GetFocus();
  MSG message{};
  // With no focus, the key goes to the dialog itself.
  message.hwnd = focus ? focus : dialog;
  message.message = kind;
  message.wParam = wparam;
  message.lParam = lparam;
  // IsDialogMessageW only sees the message when pretranslate did not consume it, matching the
  // order in a message loop that calls PreTranslateMessage first.
  if (!pretranslate(message)) IsDialogMessageW(dialog, &message);
  pump_posted_messages();
}

void DialogSession::press_key(UINT key, bool shift) { deliver_keyboard(dialog_, WM_KEYDOWN, key, shift ? 1 : 0); }

void DialogSession::press_char(WCHAR c) { deliver_keyboard(dialog_, WM_CHAR, c, 1); }

void DialogSession::hover(int id) {
  const HWND control = item(id);
  const auto window = reachable(control, id);
  RECT area{};
  GetWindowRect(control, &area);
  // The control's centre in screen coordinates, converted below into the coordinates of whichever
  // window receives the move.
  POINT at{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  // A window holding the capture takes the mouse, and the cursor stays as it set it.
  HWND target = GetCapture();
  if (!target) {
    // A static without SS_NOTIFY and a group box pass the mouse to their parent.
    const bool transparent = (window->kind == Kind::static_text && !(window->style & SS_NOTIFY)) ||
                             (window->kind == Kind::button && (window->style & BS_TYPEMASK) == BS_GROUPBOX);
    target = transparent ? window->parent : control;
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
  ScreenToClient(target, &at);
  SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  pump_posted_messages();
}

void DialogSession::help(int id) {
  const HWND control = item(id);
  HELPINFO info{};
  // Filled as F1 help on a control would be, and sent to the control itself. Its window procedure
  // decides whether it reaches the dialog.
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = id;
  info.hItemHandle = control;
  SendMessageW(control, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  pump_posted_messages();
}

void DialogSession::fire_timer(UINT_PTR timer) {
  const auto window = find_window(dialog_);
  // Only timers the dialog itself set can be fired, so a mistyped id throws instead of sending a
  // stray WM_TIMER.
  if (!window || !window->timers.count(timer)) {
    throw std::runtime_error("the dialog has no timer " + std::to_string(timer));
  }
  SendMessageW(dialog_, WM_TIMER, timer, 0);
  pump_posted_messages();
}

POINT DialogSession::tree_item_point(int id, HTREEITEM tree_item) const {
  const HWND control = item(id);
  view(control, id, Kind::tree_view);
  RECT row{};
  // TVM_GETITEMRECT reads the item handle from the start of the rect it is given. TRUE asks for
  // the label's rect only.
  std::memcpy(&row, &tree_item, sizeof tree_item);
  if (!SendMessageW(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row))) {
    throw std::runtime_error("tree " + std::to_string(id) + " does not show the item");
  }
  // 20 pixels into the label and halfway down its row.
  return {row.left + 20, (row.top + row.bottom) / 2};
}

// The window holding the capture, else `window`, hears a mouse message at a point of the screen.
static void send_mouse(HWND window, POINT screen, UINT message, WPARAM keys) {
  const HWND capture = GetCapture();
  const HWND target = capture ? capture : window;
  POINT at = screen;
  // The screen point is converted into the receiver's client coordinates, whichever window that
  // turns out to be.
  ScreenToClient(target, &at);
  SendMessageW(target, message, keys, MAKELPARAM(at.x, at.y));
  pump_posted_messages();
}

// Puts the cursor on a point of a window's client area; answers the point on the screen.
static POINT cursor_to(HWND window, POINT client_point) {
  POINT screen = client_point;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  return screen;
}

void DialogSession::begin_tree_drag(int id, HTREEITEM tree_item) {
  const HWND control = item(id);
  const auto window = view(control, id, Kind::tree_view);
  reachable(control, id);
  const POINT at = tree_item_point(id, tree_item);
  SetFocus(control);
  cursor_to(control, at);
  winplat::ui::begin_tree_drag(*window, tree_item, at);
  pump_posted_messages();
}

void DialogSession::move_mouse(int id, POINT client_point) {
  const HWND control = item(id);
  reachable(control, id);
  send_mouse(control, cursor_to(control, client_point), WM_MOUSEMOVE, MK_LBUTTON);
}

void DialogSession::press_mouse(POINT dialog_client_point) {
  const POINT screen = cursor_to(dialog_, dialog_client_point);
  const auto dialog = find_window(dialog_);
  if (!dialog) throw std::runtime_error("the dialog is gone");
  // The target is found before the press, so a control the press disables or hides still receives
  // its release.
  const HWND target = mouse_target(dialog, dialog_client_point)->handle;
  // If the count of caption drags grows during WM_LBUTTONDOWN, the press started a window move.
  const std::size_t drags_before = ModalDriver::instance().caption_drags().size();
  send_mouse(target, screen, WM_LBUTTONDOWN, MK_LBUTTON);
  // A press that began moving the window ends in the move, which takes the release.
  if (ModalDriver::instance().caption_drags().size() == drags_before) send_mouse(target, screen, WM_LBUTTONUP, 0);
}

void DialogSession::release_mouse() {
  POINT screen{};
  // The release lands where the last cursor_to left the cursor, which is where a drag ended.
  GetCursorPos(&screen);
  send_mouse(dialog_, screen, WM_LBUTTONUP, 0);
}

// Serves what other threads send or post until `condition` holds (true) or `limit_ms` real ms passed (false).
static bool serve_until(const std::function<bool()>& condition, std::int64_t limit_ms) {
  // A limit of 0 or less still pumps once and checks the condition once before giving up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    pump_posted_messages();
    if (condition()) return true;
    // With a 50 ms limit and the condition never holding, the waits are 20, 20 and then about 10
    // ms before false is returned.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Short slices, as the condition may also change on another thread.
    wait_for_messages(std::min<std::int64_t>(left.count(), 20));
  }
}

void DialogSession::wait_until(const std::function<bool()>& condition, const std::string& what) {
  // Read on each call, so a limit set while a script runs affects its next wait.
  const std::int64_t limit = ModalDriver::instance().wait_limit_ms();
  if (!serve_until(condition, limit)) {
    throw std::runtime_error("waited " + std::to_string(limit) + " ms for " + what + " in vain");
  }
}

bool DialogSession::shows_wait_cursor() const {
  // The cursor the dialog sets when the mouse rests on it; the one before comes back.
  const HCURSOR before = GetCursor();
  // Asks the dialog, as a resting mouse would, which cursor it wants over its client area.
  SendMessageW(dialog_, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  const bool waiting = GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(before);
  return waiting;
}

void DialogSession::pause(std::int64_t real_ms) {
  // The result is ignored: a pause that ends on time is as good as one cut short by the dialog
  // ending.
  serve_until([this] { return ended(); }, real_ms);
}

// Paints a window, then its visible children (the controls of a page inside a sheet too).
static void paint_tree(HWND handle) {
  SendMessageW(handle, WM_PAINT, 0, 0);
  const auto window = find_window(handle);
  // Iterates over a copy, so a child added or removed while painting does not disturb the loop.
  const std::vector<HWND> children = window ? window->children : std::vector<HWND>();
  for (HWND child : children) {
    if (IsWindowVisible(child)) paint_tree(child);
  }
}

void DialogSession::paint() { paint_tree(dialog_); }

DialogSession DialogSession::current_page() const {
  // The sheet answers a null handle when it shows no page, and that throws here.
  const auto page = reinterpret_cast<HWND>(SendMessageW(dialog_, PSM_GETCURRENTPAGEHWND, 0, 0));
  if (!page) throw std::runtime_error("the dialog shows no property page");
  return DialogSession(page);
}

bool DialogSession::ended() const {
  const auto window = find_window(dialog_);
  // A dialog whose window is gone counts as ended, so wait_until_ended does not spin on a
  // destroyed dialog.
  return !window || window->ended;
}

std::string DialogSession::render() const { return render_window(dialog_); }

}  // namespace winplat::ui
