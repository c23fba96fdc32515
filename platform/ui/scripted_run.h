#pragma once
// Scripted runs: a program with no user takes the answers to its dialogs, message boxes and folder choices
// from a text file that its environment names ("WINPLAT_UI_SCRIPT", read at start), so that it runs headless
// as a process of its own. The file holds one item a line:
//
//   # a comment (a line whose first non-blank character is #); blank lines are skipped
//   wait-limit 20000                 real milliseconds each wait may take (at most once; an hour at most)
//   dialog template 129              a block answering one modal dialog made from that template,
//   dialog caption "Title"           or showing that caption, or both: dialog template 129 caption "Title"
//     wait visible|hidden|enabled <id>
//     wait checked <id> [<row>]      a check box, or a list view row's tick box
//     wait text|contains <id> "text" the control's text is, or holds, the text
//     wait ready                     the dialog no longer shows the wait cursor: it takes input again
//     click <id>
//     type <id> "text"
//     choose <id> <index>            an item of a list box or combo box
//     choose-row <id> <row>          a click on a list view row
//     tick|untick <id> [<row>]       a check box, or a list view row's tick box, made ticked or not
//     key enter|escape|tab|shift-tab
//     pause <ms>                     the user thinks: the dialog serves other threads for that long
//   end                              the block then waits for the dialog to end
//   message-box ["Caption"] <answer> a number, or ok, cancel, abort, retry, ignore, yes, no
//   choice "C:\Folder"               the next folder browser or file dialog picks it; "" cancels
//
// Texts are in double quotes: \" is a quote, \\ a backslash, any other backslash stands for itself.
// Every item is queued with the modal driver at once, in file order; each answers one dialog, message box
// or choice. A dialog no block answers, a step that fails and a wait past the limit end that dialog with -1;
// every error the driver records is written, with the dialog's rendering, to the trace sink and standard
// error as it happens.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/modal_driver.h"

namespace winplat::ui {

enum class ScriptAction {
  wait_visible,
  wait_hidden,
  wait_enabled,
  wait_checked,
  wait_text,
  wait_contains,
  wait_ready,
  click,
  type,
  choose,
  choose_row,
  tick,
  untick,
  key,
  pause,
};

struct ScriptStep {
  ScriptAction action = ScriptAction::click;
  int control = 0;
  std::optional<int> index{};  // the item or row, where the step names one
  std::u16string text{};
  UINT key = 0;
  bool shift = false;
  int pause_ms = 0;
  int line = 0;

  bool operator==(const ScriptStep&) const = default;
};

struct ScriptedDialog {
  DialogBinding binding;
  std::vector<ScriptStep> steps;
  int line = 0;
};

struct ScriptedMessageBox {
  std::u16string caption;  // empty: any message box
  int answer = 0;
};

struct ScriptedChoice {
  std::u16string path;  // empty: the user cancels
};

using ScriptItem = std::variant<ScriptedDialog, ScriptedMessageBox, ScriptedChoice>;

struct ScriptedRun {
  std::optional<std::int64_t> wait_limit_ms;
  std::vector<ScriptItem> items;
};

class WINPLAT_VISIBLE ScriptSyntaxError : public std::runtime_error {
 public:
  ScriptSyntaxError(int line, const std::string& reason)
      : std::runtime_error(reason), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Reads a script; a malformed line throws ScriptSyntaxError with its number (1 for the first line).
WINPLAT_VISIBLE ScriptedRun parse_scripted_run(std::string_view text);

// Queues the script's answers with the modal driver (and its wait limit).
WINPLAT_VISIBLE void queue_scripted_run(const ScriptedRun& run);

// A program's start: the driver's errors are shown from now on, script or not. With no script named, or one
// queued, nothing more is to be done (nullopt). A script that cannot be read or holds a malformed line is
// refused with one line on standard error, and the answer is the exit code to end with at once.
WINPLAT_VISIBLE std::optional<int> start_scripted_run_from_environment();

// A program's end: how many answers were never used, on standard error.
WINPLAT_VISIBLE void report_unused_script_answers();

}  // namespace winplat::ui
