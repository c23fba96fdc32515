// The process's table of windows.

#include "ui/window_tree.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "base/winplat.h"
#include "ui/message_queue.h"

namespace winplat::ui {
namespace {

struct Table {
  std::mutex lock;
  std::unordered_map<HWND, std::shared_ptr<Window>> windows;
  std::vector<HWND> top_level;  // the windows that are no child, top first
  ULONG_PTR next = 0x10010;
};

bool topmost(const Table& t, HWND handle) {
  const auto found = t.windows.find(handle);
  return found != t.windows.end() && (found->second->ex_style & WS_EX_TOPMOST);
}

// Where a window goes that is put on top of its band: topmost windows above all others.
std::vector<HWND>::iterator top_of_band(Table& t, bool topmost_band) {
  return topmost_band ? t.top_level.begin()
                      : std::find_if(t.top_level.begin(), t.top_level.end(),
                                     [&t](HWND other) { return !topmost(t, other); });
}

Table& table() {
  static Table instance;
  return instance;
}

}  // namespace

ControlState::~ControlState() = default;

std::shared_ptr<Window> find_window(HWND handle) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  const auto found = t.windows.find(handle);
  return found == t.windows.end() ? nullptr : found->second;
}

std::shared_ptr<Window> window_or_error(HWND handle) {
  auto window = find_window(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

HWND insert_window(std::shared_ptr<Window> window) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  // Handles are even numbers, never reused while the process runs, as stale handles must stay stale.
  window->handle = reinterpret_cast<HWND>(t.next);
  window->queue = current_queue();
  t.next += 2;
  const HWND handle = window->handle;
  const bool top_level = !window->child();
  const bool topmost_band = (window->ex_style & WS_EX_TOPMOST) != 0;
  t.windows.emplace(handle, std::move(window));
  // A new window that is no child comes on top of its band.
  if (top_level) t.top_level.insert(top_of_band(t, topmost_band), handle);
  return handle;
}

void remove_window(HWND handle) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.windows.erase(handle);
  std::erase(t.top_level, handle);
}

std::vector<HWND> top_level_order() {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.top_level;
}

bool restack_top_level(HWND handle, HWND insert_after) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  // A window that became no child after its creation joins the order here.
  const auto self = t.windows.find(handle);
  if (self == t.windows.end()) return false;
  Window& window = *self->second;
  const bool after_other = insert_after != HWND_TOP && insert_after != HWND_BOTTOM && insert_after != HWND_TOPMOST &&
                           insert_after != HWND_NOTOPMOST;
  if (after_other && std::find(t.top_level.begin(), t.top_level.end(), insert_after) == t.top_level.end()) return false;
  if (insert_after == handle) return true;
  std::erase(t.top_level, handle);
  // A window takes the band of where it goes: HWND_TOPMOST makes it topmost; HWND_NOTOPMOST and HWND_BOTTOM
  // end that; placed after another window, it joins that window's band.
  if (insert_after == HWND_TOPMOST || (after_other && topmost(t, insert_after)))
    window.ex_style |= WS_EX_TOPMOST;
  else if (insert_after == HWND_NOTOPMOST || insert_after == HWND_BOTTOM || after_other)
    window.ex_style &= ~WS_EX_TOPMOST;
  const bool band = (window.ex_style & WS_EX_TOPMOST) != 0;
  if (insert_after == HWND_BOTTOM)
    t.top_level.push_back(handle);
  else if (after_other)
    t.top_level.insert(std::find(t.top_level.begin(), t.top_level.end(), insert_after) + 1, handle);
  else
    t.top_level.insert(top_of_band(t, band), handle);
  return true;
}

void forget_windows_of(const MessageQueue& queue) {
  std::vector<std::shared_ptr<Window>> gone;
  {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    for (auto at = t.windows.begin(); at != t.windows.end();) {
      if (at->second->queue.get() == &queue) {
        at->second->destroyed = true;
        std::erase(t.top_level, at->first);
        gone.push_back(std::move(at->second));
        at = t.windows.erase(at);
      } else {
        ++at;
      }
    }
  }
  // The windows' states are released outside the table's lock.
}

std::vector<HWND> owned_windows(HWND owner) {
  std::vector<HWND> owned;
  {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    for (const auto& [handle, window] : t.windows) {
      if (owner && window->parent == owner && !window->child()) owned.push_back(handle);
    }
  }
  // Handles grow with every window made.
  std::sort(owned.begin(), owned.end(), [](HWND a, HWND b) {
    return reinterpret_cast<ULONG_PTR>(a) < reinterpret_cast<ULONG_PTR>(b);
  });
  return owned;
}

Kind kind_of_class(std::u16string_view name) {
  static const std::pair<std::u16string_view, Kind> classes[] = {
      {u"Button", Kind::button},
      {u"Static", Kind::static_text},
      {u"Edit", Kind::edit},
      {u"ComboBox", Kind::combo_box},
      {u"ListBox", Kind::list_box},
      {u"ScrollBar", Kind::scroll_bar},
      {u"msctls_updown32", Kind::up_down},
      {u"msctls_trackbar32", Kind::trackbar},
      {u"msctls_progress32", Kind::progress},
      {u"SysTabControl32", Kind::tab},
      {u"SysTreeView32", Kind::tree_view},
      {u"SysListView32", Kind::list_view},
      {u"#32770", Kind::dialog},
  };
  for (const auto& [class_name, kind] : classes) {
    if (equal_ignoring_case(class_name, name)) return kind;
  }
  return Kind::custom;
}

HWND owning_dialog(HWND control) {
  for (auto window = find_window(GetParent(control)); window; window = find_window(window->parent)) {
    if (window->kind == Kind::dialog) return window->handle;
  }
  return nullptr;
}

void notify_parent(const Window& control, int code) {
  SendMessageW(control.parent, WM_COMMAND, MAKEWPARAM(control.id, code), reinterpret_cast<LPARAM>(control.handle));
}

LRESULT notify_parent(const Window& control, NMHDR& header, UINT code) {
  header.hwndFrom = control.handle;
  header.idFrom = static_cast<UINT_PTR>(control.id);
  header.code = code;
  return SendMessageW(control.parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

}  // namespace winplat::ui
