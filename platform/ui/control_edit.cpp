// Edits: text with a limit, selection and caret, typed characters and the change notifications.

#include <algorithm>

#include "ui/control_state.h"
#include "ui/controls.h"

namespace winplat::ui {
namespace {

// Backspace arrives through WM_CHAR as character code 8; type_character treats it as a deletion
// instead of a character to insert.
constexpr WCHAR kBackspace = 8;

// Orders the two ends first, because selection_start lies after selection_end when the user
// selected backwards. It then replaces the span, leaves the caret after the inserted text with
// nothing selected, marks the text modified and sends EN_UPDATE before EN_CHANGE. Example: text
// "hello" with selection 4..1 and replacement "X" becomes "hXo" with the caret at 2. No limit is
// checked here; type_character checks it before calling.
void replace_selection(Window& edit, std::u16string_view replacement) {
  auto& state = edit.state_as<EditState>();
  const std::size_t start = std::min(state.selection_start, state.selection_end);
  const std::size_t end = std::max(state.selection_start, state.selection_end);
  edit.text.replace(start, end - start, replacement);
  state.selection_start = state.selection_end = start + replacement.size();
  state.modified = true;
  notify_parent(edit, EN_UPDATE);
  notify_parent(edit, EN_CHANGE);
}

// A multi-line edit with ES_WANTRETURN takes Return itself instead of leaving it to the dialog.
bool wants_return(const Window& edit) {
  // Either bit alone is not enough, so a single-line edit with ES_WANTRETURN still leaves Return
  // to the dialog.
  return (edit.style & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN);
}

// A character the user types: filtered by the style and the limit, then it replaces the selection.
void type_character(Window& edit, WCHAR c) {
  auto& state = edit.state_as<EditState>();
  // A read-only edit drops every typed character, Backspace included, and sends no notification.
  if (edit.style & ES_READONLY) return;
  const std::size_t start = std::min(state.selection_start, state.selection_end);
  const std::size_t end = std::max(state.selection_start, state.selection_end);
  if (c == kBackspace) {
    // With nothing selected at position 0 there is nothing to delete, so nothing changes and
    // nothing is sent.
    if (start == end && start == 0) return;
    // With only a caret, the selection is widened one character to the left so that replacing it
    // with nothing deletes that character; an existing selection is deleted as it stands.
    if (start == end) state.selection_start = start - 1;
    replace_selection(edit, u"");
    return;
  }
  // ES_NUMBER silently drops anything outside '0' to '9'.
  if ((edit.style & ES_NUMBER) && (c < u'0' || c > u'9')) return;
  // Only ASCII letters are converted. If both case styles are set, 'a' becomes 'A' here and then
  // 'a' again on the next line, so lowercase wins.
  if ((edit.style & ES_UPPERCASE) && c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - u'a' + u'A');
  if ((edit.style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c - u'A' + u'a');
  // Checks the length the text would have after the selection is replaced by one character.
  // Example with limit 5 and text "abcde": selecting 1..3 gives 5-2+1 = 4, which is accepted; with
  // only a caret it gives 6, so EN_MAXTEXT is sent and the character is dropped.
  if (edit.text.size() - (end - start) + 1 > state.limit) {
    notify_parent(edit, EN_MAXTEXT);
    return;
  }
  replace_selection(edit, std::u16string_view(&c, 1));
}

}  // namespace

// The edit's text lives in Window::text, while its caret, selection, limit and modified flag live
// in EditState.
LRESULT CALLBACK edit_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<EditState>();
  switch (message) {
    case WM_SETTEXT:
      // Text set by the program ignores the limit; a single-line edit still reports the change.
      DefWindowProcW(handle, message, wparam, lparam);
      // After the default handling the caret returns to 0 with nothing selected, and EM_GETMODIFY
      // reports the new text as unedited.
      state.selection_start = state.selection_end = 0;
      state.modified = false;
      if (!(window->style & ES_MULTILINE)) {
        notify_parent(*window, EN_UPDATE);
        notify_parent(*window, EN_CHANGE);
      }
      return TRUE;
    case WM_CHAR:
      // Only the low 16 bits of wparam are kept, as one UTF-16 unit.
      type_character(*window, static_cast<WCHAR>(wparam));
      return 0;
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(std::min(state.selection_start, state.selection_end));
      const auto end = static_cast<DWORD>(std::max(state.selection_start, state.selection_end));
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = start;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = end;
      // The packed result holds start in the low word and end in the high word, so an end above
      // 0xFFFF cannot fit and -1 is returned. The pointers still receive the full values. Example:
      // a selection of 3..70000 returns -1 but writes 3 and 70000.
      return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
      const auto start = static_cast<LONG>(wparam);
      const auto end = static_cast<LONG>(lparam);
      const std::size_t length = window->text.size();
      // A start of -1 only drops the selection, leaving the caret where selection_end was.
      if (start == -1) {
        state.selection_start = state.selection_end;  // no selection, the caret stays
        return 0;
      }
      // A negative end means the end of the text, and a position past the text is pulled back to
      // its length. Example with 10 characters: (2, -1) selects 2..10 and (0, 50) selects 0..10.
      // The two ends are not reordered here.
      const auto clamp = [length](LONG at) { return at < 0 ? length : std::min<std::size_t>(at, length); };
      state.selection_start = clamp(start);
      state.selection_end = clamp(end);
      return 0;
    }
    case EM_REPLACESEL:
      // Goes straight to replace_selection, so neither the limit nor ES_READONLY is consulted and
      // wparam is ignored. A null string deletes the selection.
      replace_selection(*window, lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"");
      return 0;
    case EM_LIMITTEXT:
      // A zero limit stands for the widest limit this code allows, 0x7FFFFFFE characters.
      state.limit = wparam ? static_cast<std::size_t>(wparam) : 0x7FFFFFFEu;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(state.limit);
    case EM_GETMODIFY:
      return state.modified;
    case EM_SETMODIFY:
      state.modified = wparam != 0;
      return 0;
    case EM_SETREADONLY:
      // Only the style bit changes; type_character and WM_KEYDOWN read it again on every key.
      window->style = wparam ? window->style | ES_READONLY : window->style & ~ES_READONLY;
      return TRUE;
    case EM_SCROLLCARET:
      // Reports success without moving anything.
      return TRUE;
    case WM_SETFOCUS:
      notify_parent(*window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notify_parent(*window, EN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      // DLGC_WANTALLKEYS is added only when wants_return holds, so only then does Return reach
      // WM_KEYDOWN below instead of the dialog.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (wants_return(*window) ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
      // Return breaks the line of an edit that wants it.
      if (wparam != VK_RETURN || !wants_return(*window)) return DefWindowProcW(handle, message, wparam, lparam);
      // A read-only edit swallows Return without inserting anything. The CR LF pair is inserted
      // without a limit check.
      if (!(window->style & ES_READONLY)) replace_selection(*window, u"\r\n");
      return 0;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

}  // namespace winplat::ui
